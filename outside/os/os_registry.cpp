// The registry store: one value per line,
//   key <TAB> name <TAB> type <TAB> value
// type "s" (text) or "i" (32-bit number); tabs, newlines and backslashes in
// any field are escaped as \t, \n and \\.
#include "os/os_registry.h"

#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace os {
namespace {

struct RegValue {
  std::string key, name;
  char type; // 's' or 'i'
  std::string value;
};

std::mutex g_RegistryLock;

std::string Escape(const std::string &in) {
  std::string out;
  for (char c : in) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

std::string Unescape(const std::string &in) {
  std::string out;
  for (size_t i = 0; i < in.size(); ++i) {
    if (in[i] == '\\' && i + 1 < in.size()) {
      char n = in[++i];
      out += n == 't' ? '\t' : n == 'n' ? '\n' : n;
    } else {
      out += in[i];
    }
  }
  return out;
}

bool ParseLine(const std::string &line, RegValue &out) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
    if (tab == std::string::npos)
      break;
    start = tab + 1;
  }
  if (fields.size() != 4 || fields[2].size() != 1 || (fields[2][0] != 's' && fields[2][0] != 'i'))
    return false;
  out.key = Unescape(fields[0]);
  out.name = Unescape(fields[1]);
  out.type = fields[2][0];
  out.value = Unescape(fields[3]);
  if (out.key.empty())
    return false;
  if (out.type == 'i') {
    char *end = nullptr;
    errno = 0;
    long long v = strtoll(out.value.c_str(), &end, 10);
    if (errno || out.value.empty() || *end || v < INT32_MIN || v > INT32_MAX)
      return false;
  }
  return true;
}

std::vector<RegValue> Load() {
  std::vector<RegValue> values;
  FILE *fp = fopen(RegistryFilePath(), "rb");
  if (!fp)
    return values;
  std::string line;
  int c;
  auto flush = [&] {
    RegValue v;
    if (ParseLine(line, v))
      values.push_back(std::move(v));
    line.clear();
  };
  while ((c = fgetc(fp)) != EOF) {
    if (c == '\n')
      flush();
    else
      line += static_cast<char>(c);
  }
  flush();
  fclose(fp);
  return values;
}

void MakeParentDirs(const std::string &path) {
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
}

bool Save(const std::vector<RegValue> &values) {
  std::string path = RegistryFilePath();
  MakeParentDirs(path);
  std::string tmp = path + ".tmp";
  FILE *fp = fopen(tmp.c_str(), "wb");
  if (!fp)
    return false;
  bool ok = true;
  for (const RegValue &v : values) {
    std::string line = Escape(v.key) + '\t' + Escape(v.name) + '\t' + v.type + '\t' + Escape(v.value) + '\n';
    ok = ok && fwrite(line.data(), 1, line.size(), fp) == line.size();
  }
  ok = (fclose(fp) == 0) && ok;
  if (!ok || rename(tmp.c_str(), path.c_str()) != 0) {
    unlink(tmp.c_str());
    return false;
  }
  return true;
}

RegValue *Find(std::vector<RegValue> &values, const char *key, const char *name) {
  for (RegValue &v : values)
    if (!strcasecmp(v.key.c_str(), key) && !strcasecmp(v.name.c_str(), name))
      return &v;
  return nullptr;
}

bool Set(const char *key, const char *name, char type, const std::string &value) {
  if (!key || !*key || !name)
    return false;
  std::lock_guard<std::mutex> lock(g_RegistryLock);
  std::vector<RegValue> values = Load();
  if (RegValue *v = Find(values, key, name)) {
    v->type = type;
    v->value = value;
  } else {
    values.push_back({key, name, type, value});
  }
  return Save(values);
}

bool Get(const char *key, const char *name, char type, std::string &out) {
  if (!key || !name)
    return false;
  std::lock_guard<std::mutex> lock(g_RegistryLock);
  std::vector<RegValue> values = Load();
  RegValue *v = Find(values, key, name);
  if (!v || v->type != type)
    return false;
  out = v->value;
  return true;
}

} // namespace

const char *RegistryFilePath() {
  // A plain buffer, as a thread_local with a destructor would keep the
  // calling module loaded until the thread ends.
  static thread_local char path[PATH_MAX];
  if (const char *env = getenv("QUARN_REGISTRY_FILE"); env && *env) {
    snprintf(path, sizeof(path), "%s", env);
  } else if (const char *xdg = getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
    snprintf(path, sizeof(path), "%s/morvane/registry.txt", xdg);
  } else {
    const char *home = getenv("HOME");
    snprintf(path, sizeof(path), "%s/.config/morvane/registry.txt", home && *home ? home : "/tmp");
  }
  return path;
}

bool RegistryKeyExists(const char *key) {
  if (!key)
    return false;
  std::lock_guard<std::mutex> lock(g_RegistryLock);
  for (const RegValue &v : Load())
    if (!strcasecmp(v.key.c_str(), key))
      return true;
  return false;
}

bool RegistryGetString(const char *key, const char *name, char *out, size_t outSize) {
  std::string value;
  if (!out || !outSize || !Get(key, name, 's', value))
    return false;
  size_t n = value.size() < outSize - 1 ? value.size() : outSize - 1;
  memcpy(out, value.data(), n);
  out[n] = '\0';
  return true;
}

bool RegistrySetString(const char *key, const char *name, const char *value) {
  return value && Set(key, name, 's', value);
}

bool RegistryGetInt(const char *key, const char *name, int32_t *out) {
  std::string value;
  if (!out || !Get(key, name, 'i', value))
    return false;
  *out = static_cast<int32_t>(strtoll(value.c_str(), nullptr, 10));
  return true;
}

bool RegistrySetInt(const char *key, const char *name, int32_t value) {
  return Set(key, name, 'i', std::to_string(value));
}

bool RegistryDeleteValue(const char *key, const char *name) {
  if (!key || !name)
    return false;
  std::lock_guard<std::mutex> lock(g_RegistryLock);
  std::vector<RegValue> values = Load();
  for (size_t i = 0; i < values.size(); ++i) {
    if (!strcasecmp(values[i].key.c_str(), key) && !strcasecmp(values[i].name.c_str(), name)) {
      values.erase(values.begin() + static_cast<std::ptrdiff_t>(i));
      return Save(values);
    }
  }
  return false;
}

} // namespace os
