// Stand-ins for two engine singletons that other modules reach by more than
// one version name: the engine tool interface (one object under
// "VENGINETOOL003" and "VENGINETOOLFRAMEWORK003") and the static-prop
// manager (a client face "StaticPropMgrClient005" and a server face
// "StaticPropMgrServer002" of one object). Their operations come with the
// tools framework and the static props; until then the objects only keep
// the identities that their callers rely on.
#pragma once

class IEngineToolFramework {
public:
  virtual ~IEngineToolFramework() = default;
};

class IEngineTool : public IEngineToolFramework {};

class CEngineTool final : public IEngineTool {};

class IStaticPropMgrClient {
public:
  virtual ~IStaticPropMgrClient() = default;
};

class IStaticPropMgrServer {
public:
  virtual ~IStaticPropMgrServer() = default;
};

class CStaticPropMgr final : public IStaticPropMgrClient, public IStaticPropMgrServer {};
