// The engine tool interface: one object that tools reach under
// "VENGINETOOL003" and, through its framework base, "VENGINETOOLFRAMEWORK003".
// Its operations come with the tools framework; until then
// seams/enginetool_seam.cpp serves an object that only keeps that identity.
#pragma once

class IEngineToolFramework {
public:
  virtual ~IEngineToolFramework() = default;
};

class IEngineTool : public IEngineToolFramework {};

class CEngineTool final : public IEngineTool {};
