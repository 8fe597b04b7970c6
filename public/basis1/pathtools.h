// Path tools. Slash and backslash both separate components everywhere; the
// separator these functions write is the backslash. Turning separators into
// the platform's happens only at the file-system boundary, never here.
// Sizes are in bytes including the terminator; outputs are always
// terminated. Included by strtools.h.
#pragma once

// True for "X:..." (any first character followed by a colon) and for a
// leading slash or backslash.
bool Q_IsAbsolutePath(const char *path);

// Every slash and backslash becomes separator.
void Q_FixSlashes(char *path, char separator = '\\');
// Removes one final slash or backslash.
void Q_StripTrailingSlash(char *path);
// Appends a backslash unless the path is empty or ends in a slash; a fatal
// error when there is no room for it.
void V_AppendSlash(char *path, int size);
// Cuts the path at its last separator that is not the first character;
// without one the path becomes empty. A one-character path is kept.
void Q_StripFilename(char *path);
// The text after the last separator that is not the final character; the
// whole path when there is none.
const char *V_UnqualifiedFileName(const char *path);
char *V_UnqualifiedFileName(char *path);
// The folder part including its final separator (the path's last character
// never counts as one); false and an empty result when there is none.
bool Q_ExtractFilePath(const char *path, char *dest, int destSize);

// The text after the dot of the final component's extension, or null. A
// dot that starts the path, or lies in a folder name, starts no extension.
const char *V_GetFileExtension(const char *path);
// That extension copied; empty when there is none.
void V_ExtractFileExtension(const char *path, char *dest, int destSize);
// The path without its extension; in and out may be the same buffer.
void V_StripExtension(const char *in, char *out, int outSize);
// Appends extension (with a dot unless it has one) when the final component
// has no dot.
void V_DefaultExtension(char *path, const char *extension, int size);
// Replaces the extension: V_StripExtension in place, then V_DefaultExtension.
void V_SetExtension(char *path, const char *extension, int size);
// The final component without its extension; empty for a null or empty path.
void Q_FileBase(const char *path, char *dest, int destSize);

// Removes the last folder, keeping the separator before it, and makes every
// separator a backslash. A path with one component becomes ".\"; false for
// an empty path, ".\" itself, a bare drive (emptied) and a bare root.
bool V_StripLastDir(char *path, int size);
// dir + '\' + file with every separator a backslash; a fatal error when the
// separator does not fit.
void Q_ComposeFileName(const char *dir, const char *file, char *dest, int destSize);
// Collapses runs of separators, drops "./" components and a final "/.",
// resolves ".." against the preceding component and writes separator
// everywhere. False (the path part-way done) when a ".." has no component
// with a separator before it to remove ("../x", "a/../b").
bool V_RemoveDotSlashes(char *path, char separator = '\\');
// An absolute path copied as it is; otherwise joined to startingDir (when
// absolute) or to the working folder (and startingDir when given),
// normalised and written with backslashes. Fatal errors when the working
// folder cannot be read, a separator does not fit or ".." passes the root.
void V_MakeAbsolutePath(char *out, int outSize, const char *path, const char *startingDir = nullptr);
