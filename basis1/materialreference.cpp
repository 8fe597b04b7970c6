#include "basis1/materialreference.h"

#include "basis1/interface_connect.h"
#include "surfacesys/imaterial.h"
#include "surfacesys/isurfacesys.h"

CMaterialReference::CMaterialReference(const char *pMaterialName, const char *pTextureGroupName, bool bComplain) {
  if (pMaterialName)
    Init(pMaterialName, pTextureGroupName, bComplain);
}

// The material system may be gone by the time static holders are
// destroyed: the reference is then simply forgotten.
CMaterialReference::~CMaterialReference() { Shutdown(); }

void CMaterialReference::Init(const char *pMaterialName, const char *pTextureGroupName, bool bComplain) {
  IMaterial *pMaterial =
      g_pSurfaceSys ? g_pSurfaceSys->FindMaterial(pMaterialName, pTextureGroupName, bComplain) : nullptr;
  if (pMaterial)
    pMaterial->Precache();
  Init(pMaterial);
}

void CMaterialReference::Init(IMaterial *pMaterial) {
  if (m_pMaterial == pMaterial)
    return;
  if (m_pMaterial && g_pSurfaceSys)
    m_pMaterial->DecrementReferenceCount();
  m_pMaterial = pMaterial;
  if (m_pMaterial)
    m_pMaterial->IncrementReferenceCount();
}

void CMaterialReference::Shutdown(bool bDeleteIfUnreferenced) {
  if (m_pMaterial && g_pSurfaceSys) {
    m_pMaterial->DecrementReferenceCount();
    if (bDeleteIfUnreferenced)
      m_pMaterial->DeleteIfUnreferenced();
  }
  m_pMaterial = nullptr;
}

CTextureReference::~CTextureReference() { Shutdown(); }

void CTextureReference::Init(ITexture *pTexture) {
  if (m_pTexture == pTexture)
    return;
  if (m_pTexture && g_pSurfaceSys)
    m_pTexture->DecrementReferenceCount();
  m_pTexture = pTexture;
  if (m_pTexture)
    m_pTexture->IncrementReferenceCount();
}

void CTextureReference::Shutdown(bool bDeleteIfUnreferenced) {
  if (m_pTexture && g_pSurfaceSys) {
    m_pTexture->DecrementReferenceCount();
    if (bDeleteIfUnreferenced)
      m_pTexture->DeleteIfUnreferenced();
  }
  m_pTexture = nullptr;
}
