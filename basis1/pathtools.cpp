// Path surgery on texts that may use either slash.
#include "basis1/strtools.h"

#include "os/os_cwd.h"

#include <cstring>

namespace {

inline bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Index of the dot that starts the final component's extension, or -1. A
// dot at the very start of the path starts none.
int FindExtensionDot(const char *path, int len) {
  for (int i = len - 1; i > 0; --i) {
    if (path[i] == '.')
      return i;
    if (IsSeparator(path[i]))
      return -1;
  }
  return -1;
}

// Copies count characters of src (cut to the buffer) and terminates. src
// may lie inside dest.
void CopyCut(char *dest, int destSize, const char *src, int count) {
  if (!dest || destSize <= 0)
    return;
  if (count > destSize - 1)
    count = destSize - 1;
  if (count > 0)
    memmove(dest, src, static_cast<size_t>(count));
  dest[count > 0 ? count : 0] = 0;
}

} // namespace

bool Q_IsAbsolutePath(const char *path) {
  if (!path || !path[0])
    return false;
  return path[1] == ':' || IsSeparator(path[0]);
}

void Q_FixSlashes(char *path, char separator) {
  if (!path)
    return;
  for (char *p = path; *p; ++p) {
    if (IsSeparator(*p))
      *p = separator;
  }
}

void Q_StripTrailingSlash(char *path) {
  const int len = Q_strlen(path);
  if (len > 0 && IsSeparator(path[len - 1]))
    path[len - 1] = 0;
}

void V_AppendSlash(char *path, int size) {
  const int len = Q_strlen(path);
  if (len == 0 || IsSeparator(path[len - 1]))
    return;
  if (len + 2 > size)
    Error("V_AppendSlash: ran out of space on %s.", path);
  path[len] = '\\';
  path[len + 1] = 0;
}

void Q_StripFilename(char *path) {
  const int len = Q_strlen(path);
  if (len <= 1)
    return;
  int i = len - 1;
  while (i > 0 && !IsSeparator(path[i]))
    --i;
  // At 0 there was no separator after the first character: nothing of the
  // path is a folder.
  path[i] = 0;
}

const char *V_UnqualifiedFileName(const char *path) {
  if (!path)
    return path;
  const char *name = path;
  for (const char *p = path; *p; ++p) {
    if (IsSeparator(*p) && p[1])
      name = p + 1;
  }
  return name;
}

char *V_UnqualifiedFileName(char *path) {
  return const_cast<char *>(V_UnqualifiedFileName(static_cast<const char *>(path)));
}

bool Q_ExtractFilePath(const char *path, char *dest, int destSize) {
  if (!dest || destSize <= 0)
    return false;
  const int len = Q_strlen(path);
  // The path's last character never counts as its separator.
  for (int i = len - 2; i >= 0; --i) {
    if (IsSeparator(path[i])) {
      CopyCut(dest, destSize, path, i + 1);
      return true;
    }
  }
  dest[0] = 0;
  return false;
}

const char *V_GetFileExtension(const char *path) {
  const int dot = FindExtensionDot(path, Q_strlen(path));
  return dot < 0 ? nullptr : path + dot + 1;
}

void V_ExtractFileExtension(const char *path, char *dest, int destSize) {
  const char *ext = V_GetFileExtension(path);
  Q_strncpy(dest, ext ? ext : "", destSize);
}

void V_StripExtension(const char *in, char *out, int outSize) {
  const int len = Q_strlen(in);
  const int dot = FindExtensionDot(in, len);
  CopyCut(out, outSize, in ? in : "", dot < 0 ? len : dot);
}

void V_DefaultExtension(char *path, const char *extension, int size) {
  if (!path || !extension)
    return;
  for (const char *p = path + strlen(path); p != path && !IsSeparator(p[-1]); --p) {
    if (p[-1] == '.')
      return;
  }
  if (extension[0] != '.')
    Q_strncat(path, ".", size);
  Q_strncat(path, extension, size);
}

void V_SetExtension(char *path, const char *extension, int size) {
  V_StripExtension(path, path, size);
  V_DefaultExtension(path, extension, size);
}

void Q_FileBase(const char *path, char *dest, int destSize) {
  const int len = Q_strlen(path);
  int start = len;
  while (start > 0 && !IsSeparator(path[start - 1]))
    --start;
  const int dot = FindExtensionDot(path, len);
  const int end = dot < 0 ? len : dot;
  CopyCut(dest, destSize, path ? path + start : "", end - start);
}

bool V_StripLastDir(char *path, int size) {
  if (!path || !path[0] || !strcmp(path, "./") || !strcmp(path, ".\\"))
    return false;
  int len = Q_strlen(path);
  if (IsSeparator(path[len - 1]))
    --len; // one trailing separator belongs to the last folder
  if (len == 0)
    return false; // a bare root has no parent
  bool sawColon = false;
  for (int i = len - 1; i >= 0; --i) {
    if (IsSeparator(path[i])) {
      path[i + 1] = 0;
      Q_FixSlashes(path, '\\');
      return true;
    }
    if (path[i] == ':')
      sawColon = true;
  }
  if (sawColon) {
    // A bare drive has no parent.
    path[0] = 0;
    return false;
  }
  Q_strncpy(path, ".\\", size);
  return true;
}

void Q_ComposeFileName(const char *dir, const char *file, char *dest, int destSize) {
  Q_strncpy(dest, dir, destSize);
  Q_FixSlashes(dest, '\\');
  V_AppendSlash(dest, destSize);
  Q_strncat(dest, file, destSize);
  Q_FixSlashes(dest, '\\');
}

namespace {

// Runs of separators collapse into their first one.
void CollapseSeparatorRuns(char *path) {
  char *out = path;
  for (const char *in = path; *in; ++in) {
    if (IsSeparator(*in) && out > path && IsSeparator(out[-1]))
      continue;
    *out++ = *in;
  }
  *out = 0;
}

// Drops every "./" component. A dot that ends a longer name ("a./b") is
// part of that name, not a component of its own.
void RemoveDotComponents(char *path) {
  char *out = path;
  for (const char *in = path; *in;) {
    // in[-1] is still the original text here: out trails in whenever
    // something was dropped.
    if (in[0] == '.' && IsSeparator(in[1]) && (in == path || IsSeparator(in[-1]))) {
      in += 2;
      continue;
    }
    *out++ = *in++;
  }
  *out = 0;
}

// Resolves each ".." component against the component before it; false when
// that component has no separator before it.
bool ResolveDotDots(char *path) {
  for (int i = 0; path[i];) {
    const bool isDotDot = path[i] == '.' && path[i + 1] == '.' && (i == 0 || IsSeparator(path[i - 1])) &&
                          (path[i + 2] == 0 || IsSeparator(path[i + 2]));
    if (!isDotDot) {
      ++i;
      continue;
    }
    // The separator that starts the preceding component.
    int start = i - 2;
    while (start >= 0 && !IsSeparator(path[start]))
      --start;
    if (start < 0)
      return false;
    const char *rest = path + i + 2;
    // Going up to a leading root ("/a/..") leaves the root, not nothing.
    const int keep = (start == 0 && *rest == 0) ? 1 : 0;
    memmove(path + start + keep, rest, strlen(rest) + 1);
    i = 0;
  }
  return true;
}

} // namespace

bool V_RemoveDotSlashes(char *path, char separator) {
  if (!path)
    return false;
  CollapseSeparatorRuns(path);
  RemoveDotComponents(path);

  // A final "/." is needless.
  const int len = Q_strlen(path);
  if (len > 2 && path[len - 1] == '.' && IsSeparator(path[len - 2]))
    path[len - 2] = 0;

  if (!ResolveDotDots(path))
    return false;
  Q_FixSlashes(path, separator);
  return true;
}

void V_MakeAbsolutePath(char *out, int outSize, const char *path, const char *startingDir) {
  if (!out || outSize <= 0)
    return;
  if (!path)
    path = "";
  if (Q_IsAbsolutePath(path)) {
    Q_strncpy(out, path, outSize);
    return;
  }

  if (startingDir && Q_IsAbsolutePath(startingDir)) {
    Q_strncpy(out, startingDir, outSize);
  } else {
    if (!os::GetWorkingDirectory(out, static_cast<size_t>(outSize)))
      Error("V_MakeAbsolutePath: _getcwd failed.");
    if (startingDir) {
      V_AppendSlash(out, outSize);
      Q_strncat(out, startingDir, outSize);
    }
  }
  V_AppendSlash(out, outSize);
  Q_strncat(out, path, outSize);

  if (!V_RemoveDotSlashes(out, '\\'))
    Error("V_MakeAbsolutePath: tried to \"..\" past the root.");
  Q_FixSlashes(out, '\\');
}
