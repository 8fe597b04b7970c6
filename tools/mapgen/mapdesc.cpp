// Reading the map description: one statement after another, each a keyword
// and its fields; see README.md for the language.
#include "mapwrite.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace mapwrite {

namespace {

constexpr int kGrid = 16;
constexpr int kMaxCoordinate = 16384;
constexpr size_t kMaxBoxes = 2048;
constexpr size_t kMaxEntities = 4096;
constexpr size_t kMaxName = 255;
constexpr size_t kMaxValue = 1023;

struct Token {
  std::string text;                  // quotes removed
  size_t equals = std::string::npos; // the first '=' outside quotes
  bool brace = false;                // a bare "{" or "}"
};

class Parser {
public:
  Parser(MapDescription &out, std::string &error) : m_Out(out), m_Error(error) {}

  bool Run(std::string_view text) {
    m_Out = MapDescription();
    size_t pos = 0;
    while (pos <= text.size()) {
      const size_t end = std::min(text.find('\n', pos), text.size());
      ++m_nLine;
      if (!Tokenize(text.substr(pos, end - pos)) || !Statements())
        return false;
      pos = end + 1;
    }
    if (m_pBlock)
      return Fail("end of text inside the block of entity " + m_pBlock->classname);
    if (m_Out.name.empty())
      return Fail("no \"map\" statement");
    return true;
  }

private:
  bool Fail(const std::string &message) {
    m_Error = "line " + std::to_string(m_nLine) + ": " + message;
    return false;
  }

  // Splits one line into tokens: white space separates them, double quotes
  // group text (and are dropped), "#" outside quotes ends the line.
  bool Tokenize(std::string_view line) {
    m_Tokens.clear();
    m_nNext = 0;
    size_t i = 0;
    while (i < line.size()) {
      const unsigned char c = static_cast<unsigned char>(line[i]);
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
        continue;
      }
      if (c == '#')
        break;
      Token token;
      bool quoted = false;
      for (; i < line.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(line[i]);
        if (ch == '"') {
          quoted = !quoted;
          continue;
        }
        if (!quoted && (ch == ' ' || ch == '\t' || ch == '\r' || ch == '#'))
          break;
        if (ch < 32 && ch != '\t')
          return Fail("control character in the text");
        if (!quoted && ch == '=' && token.equals == std::string::npos)
          token.equals = token.text.size();
        token.text += char(ch);
      }
      if (quoted)
        return Fail("unterminated quote");
      token.brace = (token.text == "{" || token.text == "}") && token.equals == std::string::npos;
      m_Tokens.push_back(std::move(token));
    }
    return true;
  }

  bool More() const { return m_nNext < m_Tokens.size(); }

  bool Word(const char *pWhat, std::string &out) {
    if (!More() || m_Tokens[m_nNext].brace)
      return Fail(std::string("missing ") + pWhat);
    out = m_Tokens[m_nNext++].text;
    if (out.empty() || out.size() > kMaxValue)
      return Fail(std::string("bad ") + pWhat);
    return true;
  }

  bool Integer(const char *pWhat, int &out) {
    std::string text;
    if (!Word(pWhat, text))
      return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec != std::errc() || end != text.data() + text.size())
      return Fail(std::string("bad ") + pWhat + " \"" + text + "\"");
    return true;
  }

  bool Number(const char *pWhat, float &out) {
    std::string text;
    if (!Word(pWhat, text))
      return false;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        std::fabs(value) > 1e9)
      return Fail(std::string("bad ") + pWhat + " \"" + text + "\"");
    out = float(value);
    return true;
  }

  bool InRange(const char *pWhat, int value, int lo, int hi) {
    if (value < lo || value > hi)
      return Fail(std::string(pWhat) + " " + std::to_string(value) + " outside " + std::to_string(lo) + ".." +
                  std::to_string(hi));
    return true;
  }

  // Six coordinates on the grid, minimum then maximum.
  bool ParseBox(Box &box) {
    for (int k = 0; k < 6; ++k) {
      int &v = k < 3 ? box.mins[k] : box.maxs[k - 3];
      if (!Integer("coordinate", v) || !InRange("coordinate", v, -kMaxCoordinate, kMaxCoordinate))
        return false;
      if (v % kGrid != 0)
        return Fail("coordinate " + std::to_string(v) + " is not on the 16-unit grid");
    }
    for (int a = 0; a < 3; ++a) {
      if (box.mins[a] >= box.maxs[a])
        return Fail("a box's minimum is not below its maximum");
    }
    return true;
  }

  bool Material(std::string &out) {
    if (!Word("material", out))
      return false;
    if (out.size() > kMaxName || out.find('=') != std::string::npos)
      return Fail("bad material \"" + out + "\"");
    return true;
  }

  // The next token when it is "key=value"; false (and no error) otherwise.
  bool NextKeyValue(KeyValue &kv) {
    if (!More() || m_Tokens[m_nNext].equals == std::string::npos)
      return false;
    const Token &token = m_Tokens[m_nNext++];
    kv.first = token.text.substr(0, token.equals);
    kv.second = token.text.substr(token.equals + 1);
    return true;
  }

  bool CheckKeyValue(const KeyValue &kv) {
    if (kv.first.empty() || kv.first.size() > kMaxName || kv.second.size() > kMaxValue)
      return Fail("bad key \"" + kv.first + "\"");
    return true;
  }

  bool AddBox() {
    if (m_Out.rooms.size() + m_Out.brushes.size() + m_nEntityBrushes >= kMaxBoxes)
      return Fail("more than " + std::to_string(kMaxBoxes) + " boxes");
    return true;
  }

  bool Statements() {
    while (More()) {
      const Token &head = m_Tokens[m_nNext++];
      if (m_pBlock) {
        if (head.brace && head.text == "}") {
          m_pBlock = nullptr;
          continue;
        }
        if (head.text != "brush")
          return Fail("only brushes belong in an entity's block, not \"" + head.text + "\"");
        Brush brush;
        if (!AddBox() || !ParseBox(brush.box) || !Material(brush.material))
          return false;
        m_pBlock->brushes.push_back(std::move(brush));
        ++m_nEntityBrushes;
        continue;
      }
      if (!Statement(head.text))
        return false;
    }
    return true;
  }

  bool Statement(const std::string &keyword) {
    if (keyword == "map") {
      if (!m_Out.name.empty())
        return Fail("a second \"map\" statement");
      if (!Word("map name", m_Out.name))
        return false;
      for (char c : m_Out.name) {
        if (!isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-')
          return Fail("bad map name \"" + m_Out.name + "\"");
      }
      int version = 0;
      const size_t save = m_nNext;
      if (More() && m_Tokens[m_nNext].text.find_first_not_of("0123456789") == std::string::npos) {
        if (!Integer("version", version) || !InRange("version", version, MINBSPVERSION, BSPVERSION))
          return false;
        m_Out.version = version;
      } else {
        m_nNext = save;
      }
      return true;
    }
    if (keyword == "revision")
      return Integer("revision", m_Out.revision) && InRange("revision", m_Out.revision, 0, 0x7FFFFFFF);
    if (keyword == "sky")
      return Material(m_Out.sky);
    if (keyword == "luxel")
      return Integer("luxel size", m_Out.luxel) && InRange("luxel size", m_Out.luxel, kGrid, kGrid);
    if (keyword == "ambient") {
      for (int &c : m_Out.ambient) {
        if (!Integer("colour", c) || !InRange("colour", c, 0, 255))
          return false;
      }
      return true;
    }
    if (keyword == "room") {
      Room room;
      if (!AddBox() || !ParseBox(room.interior))
        return false;
      KeyValue kv;
      while (NextKeyValue(kv)) {
        std::string *pSlot = kv.first == "floor"     ? &room.floor
                             : kv.first == "wall"    ? &room.wall
                             : kv.first == "ceiling" ? &room.ceiling
                                                     : nullptr;
        if (!pSlot)
          return Fail("a room has no \"" + kv.first + "\"");
        if (kv.second.empty() || kv.second.size() > kMaxName)
          return Fail("bad material for " + kv.first);
        *pSlot = kv.second;
      }
      if (room.floor.empty() || room.wall.empty() || room.ceiling.empty())
        return Fail("a room needs floor=, wall= and ceiling= materials");
      m_Out.rooms.push_back(std::move(room));
      return true;
    }
    if (keyword == "brush") {
      Brush brush;
      if (!AddBox() || !ParseBox(brush.box) || !Material(brush.material))
        return false;
      m_Out.brushes.push_back(std::move(brush));
      return true;
    }
    if (keyword == "light")
      return ParseLight();
    if (keyword == "entity")
      return ParseEntity();
    return Fail("unknown statement \"" + keyword + "\"");
  }

  bool ParseLight() {
    Light light;
    for (float &v : light.origin) {
      if (!Number("light origin", v))
        return false;
    }
    for (int &c : light.color) {
      if (!Integer("colour", c) || !InRange("colour", c, 0, 255))
        return false;
    }
    if (!Number("brightness", light.brightness))
      return false;
    if (light.brightness < 0.0f)
      return Fail("negative brightness");
    KeyValue kv;
    while (NextKeyValue(kv)) {
      if (kv.first != "atten")
        return Fail("a light has no \"" + kv.first + "\"");
      // c,l,q
      size_t start = 0;
      for (int k = 0; k < 3; ++k) {
        const size_t comma = k < 2 ? kv.second.find(',', start) : kv.second.size();
        if (comma == std::string::npos)
          return Fail("atten= takes three numbers c,l,q");
        const std::string part = kv.second.substr(start, comma - start);
        double value = 0.0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || !std::isfinite(value) ||
            value < 0.0 || value > 1e9)
          return Fail("bad attenuation \"" + part + "\"");
        light.attenuation[k] = float(value);
        start = comma + 1;
      }
      if (light.attenuation[0] + light.attenuation[1] + light.attenuation[2] <= 0.0f)
        return Fail("an attenuation of all zeros");
    }
    m_Out.lights.push_back(light);
    return true;
  }

  bool ParseEntity() {
    if (m_Out.entities.size() >= kMaxEntities)
      return Fail("more than " + std::to_string(kMaxEntities) + " entities");
    Entity entity;
    if (!Word("class name", entity.classname) || entity.classname.size() > kMaxName)
      return false;
    if (entity.classname == "worldspawn")
      return Fail("worldspawn is written by the generator");
    KeyValue kv;
    while (NextKeyValue(kv)) {
      if (!CheckKeyValue(kv))
        return false;
      if (kv.first == "classname" || kv.first == "model")
        return Fail("\"" + kv.first + "\" is written by the generator");
      entity.keys.push_back(kv);
    }
    m_Out.entities.push_back(std::move(entity));
    if (More() && m_Tokens[m_nNext].brace && m_Tokens[m_nNext].text == "{") {
      ++m_nNext;
      m_pBlock = &m_Out.entities.back();
    }
    return true;
  }

  MapDescription &m_Out;
  std::string &m_Error;
  std::vector<Token> m_Tokens;
  size_t m_nNext = 0;
  int m_nLine = 0;
  Entity *m_pBlock = nullptr; // the entity whose "{" is open
  size_t m_nEntityBrushes = 0;
};

} // namespace

bool ParseMapDescription(std::string_view text, MapDescription &out, std::string &error) {
  return Parser(out, error).Run(text);
}

} // namespace mapwrite
