// The static-prop manager's faces: the host's steps (StaticPropMgr()), and
// one object that the client library reaches as "StaticPropMgrClient005" and
// the server library as "StaticPropMgrServer002". Their operations come with
// the static props; until then seams/staticpropmgr_seam.cpp answers, and the
// shared object only keeps the identity that its callers rely on.
#pragma once

// The static-prop manager's host-facing steps.
class IStaticPropMgrEngine {
public:
  virtual bool Init() = 0;
  virtual void Shutdown() = 0;
  virtual void LevelShutdown() = 0;
  // The client's side of a level once its sign-on is complete.
  virtual void LevelInitClient() = 0;

protected:
  ~IStaticPropMgrEngine() = default;
};
IStaticPropMgrEngine *StaticPropMgr();

class IStaticPropMgrClient {
public:
  virtual ~IStaticPropMgrClient() = default;
};

class IStaticPropMgrServer {
public:
  virtual ~IStaticPropMgrServer() = default;
};

class CStaticPropMgr final : public IStaticPropMgrClient, public IStaticPropMgrServer {};
