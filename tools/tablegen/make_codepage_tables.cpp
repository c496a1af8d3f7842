// Makes the code-page library's conversion tables from glibc's character-set converters. Run by
// hand; the output is committed, so builds never depend on the machine's iconv:
//   build/bin/make-codepage-tables tessaly
// writes tessaly/big5_to_gb_table.cpp, tessaly/big5_code_table.cpp and tessaly/gb_to_big5_index.cpp.
//
// The two Big5 tables follow the Big5 layout: 90 rows (leads 0xA1 to 0xFA) of 157 cells (trails
// 0x40 to 0x7E, then 0xA1 to 0xFE), two bytes per cell, lead byte first.
// - Big5ToGbTable: glibc's direct BIG5 -> EUC-CN converter, one position at a time (it folds
//   traditional forms into simplified ones); a position it refuses gets its GBK code through
//   Unicode (BIG5 -> UTF-8 -> GBK); what is still left gets the placeholder D7 FA, an unassigned
//   code of GB2312 row 55 that GBK leaves unassigned too, so the text layer draws a blank.
// - Big5CodeTable: each position's own code.
// - GbToBig5Index: for each GB2312 code (rows and cells 0xA1 to 0xFE) the Big5 position, plus one,
//   that glibc's EUC-CN -> BIG5 gives; 0 where it gives none. The forward table cannot simply be
//   inverted: several Big5 positions fold into one GB2312 code, and glibc's reverse choice is its own.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 90;
constexpr int kCells = 157;
constexpr int kPositions = kRows * kCells;
constexpr int kGbSide = 94;  // GB2312 rows and cells, 0xA1 to 0xFE
constexpr uint8_t kPlaceholder[2] = {0xD7, 0xFA};

int TrailOfCell(int cell) { return cell < 63 ? 0x40 + cell : 0x62 + cell; }

// The Big5 position of a pair, or -1.
int PositionOf(uint8_t lead, uint8_t trail) {
  if (lead < 0xA1 || lead > 0xFA) return -1;
  int cell;
  if (trail >= 0x40 && trail <= 0x7E) cell = trail - 0x40;
  else if (trail >= 0xA1 && trail <= 0xFE) cell = trail - 0x62;
  else return -1;
  return (lead - 0xA1) * kCells + cell;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or "" when any of it is refused.
  std::string Convert(const std::string& in) {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
    std::string src = in;
    char out[64];
    char* ip = src.data();
    size_t il = src.size();
    char* op = out;
    size_t ol = sizeof(out);
    if (iconv(m_cd, &ip, &il, &op, &ol) == static_cast<size_t>(-1) || il != 0) return {};
    if (iconv(m_cd, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return {};
    return std::string(out, static_cast<size_t>(op - out));
  }

 private:
  iconv_t m_cd;
};

uint8_t Byte(const std::string& s, size_t i) { return static_cast<uint8_t>(s[i]); }

bool IsGb2312Pair(const std::string& s) {
  return s.size() == 2 && Byte(s, 0) >= 0xA1 && Byte(s, 0) <= 0xFE && Byte(s, 1) >= 0xA1 && Byte(s, 1) <= 0xFE;
}

// A GBK double-byte code: lead 0x81 to 0xFE, trail 0x40 to 0xFE without 0x7F.
bool IsGbkPair(const std::string& s) {
  return s.size() == 2 && Byte(s, 0) >= 0x81 && Byte(s, 0) <= 0xFE && Byte(s, 1) >= 0x40 && Byte(s, 1) <= 0xFE &&
         Byte(s, 1) != 0x7F;
}

struct Tables {
  std::vector<uint8_t> toGb, codes;
  std::vector<uint16_t> reverse;
  int direct = 0, viaUnicode = 0, placeholder = 0, reversed = 0;
};

bool Build(Tables& t) {
  Converter direct("EUC-CN", "BIG5"), toUtf8("UTF-8", "BIG5"), toGbk("GBK", "UTF-8"), back("BIG5", "EUC-CN");
  if (!direct.ok() || !toUtf8.ok() || !toGbk.ok() || !back.ok()) {
    std::fprintf(stderr, "make-codepage-tables: iconv lacks a BIG5, EUC-CN or GBK converter\n");
    return false;
  }
  t.toGb.resize(kPositions * 2);
  t.codes.resize(kPositions * 2);
  for (int row = 0; row < kRows; ++row) {
    for (int cell = 0; cell < kCells; ++cell) {
      size_t at = static_cast<size_t>(row * kCells + cell) * 2;
      std::string big5{static_cast<char>(0xA1 + row), static_cast<char>(TrailOfCell(cell))};
      t.codes[at] = Byte(big5, 0);
      t.codes[at + 1] = Byte(big5, 1);
      std::string gb = direct.Convert(big5);
      if (IsGb2312Pair(gb)) {
        ++t.direct;
      } else {
        std::string utf8 = toUtf8.Convert(big5);
        gb = utf8.empty() ? std::string() : toGbk.Convert(utf8);
        if (IsGbkPair(gb)) {
          ++t.viaUnicode;
        } else {
          gb.assign(reinterpret_cast<const char*>(kPlaceholder), 2);
          ++t.placeholder;
        }
      }
      t.toGb[at] = Byte(gb, 0);
      t.toGb[at + 1] = Byte(gb, 1);
    }
  }
  t.reverse.assign(kGbSide * kGbSide, 0);
  for (int a = 0; a < kGbSide; ++a) {
    for (int b = 0; b < kGbSide; ++b) {
      std::string big5 = back.Convert(std::string{static_cast<char>(0xA1 + a), static_cast<char>(0xA1 + b)});
      int pos = big5.size() == 2 ? PositionOf(Byte(big5, 0), Byte(big5, 1)) : -1;
      if (pos < 0) continue;
      t.reverse[static_cast<size_t>(a * kGbSide + b)] = static_cast<uint16_t>(pos + 1);
      ++t.reversed;
    }
  }
  return true;
}

const char* kBanner =
    "// Generated by tools/tablegen/make_codepage_tables.cpp from glibc's converters; do not edit.\n";

bool WriteBig5Table(const std::string& path, const char* name, const char* what, const std::vector<uint8_t>& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f, "%s// %s\n#include \"tessaly/tables.h\"\n\nnamespace tessaly {\n\n", kBanner, what);
  std::fprintf(f, "const uint8_t %s[kTableBytes] = {\n", name);
  for (int row = 0; row < kRows; ++row) {
    std::fprintf(f, "    // lead %02X\n", 0xA1 + row);
    for (int cell = 0; cell < kCells; cell += 16) {
      std::fprintf(f, "   ");
      for (int c = cell; c < cell + 16 && c < kCells; ++c) {
        size_t at = static_cast<size_t>(row * kCells + c) * 2;
        std::fprintf(f, " 0x%02X,0x%02X,", bytes[at], bytes[at + 1]);
      }
      std::fprintf(f, "\n");
    }
  }
  std::fprintf(f, "};\n\n}  // namespace tessaly\n");
  return std::fclose(f) == 0;
}

bool WriteReverse(const std::string& path, const std::vector<uint16_t>& reverse) {
  std::FILE* f = std::fopen(path.c_str(), "w");
  if (!f) return false;
  std::fprintf(f,
               "%s// For each GB2312 code (rows and cells 0xA1 to 0xFE) the Big5 position plus one that glibc's\n"
               "// EUC-CN -> BIG5 gives for it; 0 where it gives none.\n"
               "#include \"tessaly/tables.h\"\n\nnamespace tessaly {\n\n",
               kBanner);
  std::fprintf(f, "const uint16_t GbToBig5Index[kGbCodes] = {\n");
  for (int a = 0; a < kGbSide; ++a) {
    std::fprintf(f, "    // lead %02X\n", 0xA1 + a);
    for (int b = 0; b < kGbSide; b += 16) {
      std::fprintf(f, "   ");
      for (int c = b; c < b + 16 && c < kGbSide; ++c) std::fprintf(f, " %5u,", reverse[static_cast<size_t>(a * kGbSide + c)]);
      std::fprintf(f, "\n");
    }
  }
  std::fprintf(f, "};\n\n}  // namespace tessaly\n");
  return std::fclose(f) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make-codepage-tables OUTDIR\n");
    return 2;
  }
  Tables t;
  if (!Build(t)) return 1;
  std::string dir = argv[1];
  if (!WriteBig5Table(dir + "/big5_to_gb_table.cpp", "Big5ToGbTable",
                      "Resource 104: the GB2312 (else GBK, else placeholder) code of every Big5 position.", t.toGb) ||
      !WriteBig5Table(dir + "/big5_code_table.cpp", "Big5CodeTable", "Resource 103: the Big5 code of every position.",
                      t.codes) ||
      !WriteReverse(dir + "/gb_to_big5_index.cpp", t.reverse)) {
    std::fprintf(stderr, "make-codepage-tables: cannot write to %s\n", dir.c_str());
    return 1;
  }
  std::printf("%d positions: %d GB2312 directly, %d GBK through Unicode, %d placeholder; %d GB2312 codes reversed\n",
              kPositions, t.direct, t.viaUnicode, t.placeholder, t.reversed);
  return 0;
}
