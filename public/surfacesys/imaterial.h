// A material and a texture of the material system, as far as holders of a
// counted reference use them. Main thread only.
#pragma once

class IMaterial {
public:
  // Readies the material for use once it has been found by name.
  virtual void Precache() = 0;
  virtual void IncrementReferenceCount() = 0;
  virtual void DecrementReferenceCount() = 0;
  // Lets the material system free the material when no reference remains.
  virtual void DeleteIfUnreferenced() = 0;

protected:
  ~IMaterial() = default;
};

class ITexture {
public:
  virtual void IncrementReferenceCount() = 0;
  virtual void DecrementReferenceCount() = 0;
  virtual void DeleteIfUnreferenced() = 0;

protected:
  ~ITexture() = default;
};
