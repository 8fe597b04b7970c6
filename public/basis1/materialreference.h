// Holders of one counted reference on a material or a texture of the
// material system (g_pSurfaceSys), kept until Shutdown. Dropping the
// reference needs the material system: once it is gone, Shutdown only
// forgets the pointer. Main thread only.
#pragma once

class IMaterial;
class ITexture;

class CMaterialReference {
public:
  explicit CMaterialReference(const char *pMaterialName = nullptr, const char *pTextureGroupName = nullptr,
                              bool bComplain = true);
  ~CMaterialReference();
  CMaterialReference(const CMaterialReference &) = delete;
  CMaterialReference &operator=(const CMaterialReference &) = delete;

  // Finds the material by name in the texture group and holds it.
  void Init(const char *pMaterialName, const char *pTextureGroupName, bool bComplain = true);
  // Holds this material instead of the current one (null holds none).
  void Init(IMaterial *pMaterial);
  void Shutdown(bool bDeleteIfUnreferenced = false);

  bool IsValid() const { return m_pMaterial != nullptr; }
  IMaterial *Get() const { return m_pMaterial; }
  operator IMaterial *() const { return m_pMaterial; }
  IMaterial *operator->() const { return m_pMaterial; }

private:
  IMaterial *m_pMaterial = nullptr;
};

class CTextureReference {
public:
  CTextureReference() = default;
  ~CTextureReference();
  CTextureReference(const CTextureReference &) = delete;
  CTextureReference &operator=(const CTextureReference &) = delete;

  void Init(ITexture *pTexture);
  void Shutdown(bool bDeleteIfUnreferenced = false);

  bool IsValid() const { return m_pTexture != nullptr; }
  ITexture *Get() const { return m_pTexture; }
  operator ITexture *() const { return m_pTexture; }
  ITexture *operator->() const { return m_pTexture; }

private:
  ITexture *m_pTexture = nullptr;
};
