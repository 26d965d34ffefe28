#include "output/cp932.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace twall {
namespace {

struct Mapping {
  char32_t codePoint;
  std::uint16_t bytes;  // one byte when below 0x100 (half-width katakana)
};

// Every non-ASCII character of the sheet's texts, sorted by code point.
constexpr Mapping kMappings[] = {
    {0x00D7, 0x817E},  // ×
    {0x3000, 0x8140},  // 　
    {0x3002, 0x8142},  // 。
    {0x3044, 0x82A2},  // い
    {0x3048, 0x82A6},  // え
    {0x3055, 0x82B3},  // さ
    {0x3057, 0x82B5},  // し
    {0x3059, 0x82B7},  // す
    {0x305F, 0x82BD},  // た
    {0x3066, 0x82C4},  // て
    {0x306E, 0x82CC},  // の
    {0x307E, 0x82DC},  // ま
    {0x308A, 0x82E8},  // り
    {0x3092, 0x82F0},  // を
    {0x4E0A, 0x8FE3},  // 上
    {0x4E0B, 0x89BA},  // 下
    {0x4F4D, 0x88CA},  // 位
    {0x5024, 0x926C},  // 値
    {0x5165, 0x93FC},  // 入
    {0x51FA, 0x8F6F},  // 出
    {0x5225, 0x95CA},  // 別
    {0x5236, 0x90A7},  // 制
    {0x524D, 0x914F},  // 前
    {0x529B, 0x97CD},  // 力
    {0x52A0, 0x89C1},  // 加
    {0x5358, 0x9250},  // 単
    {0x56F3, 0x907D},  // 図
    {0x5747, 0x8BCF},  // 均
    {0x578B, 0x8C5E},  // 型
    {0x57FA, 0x8AEE},  // 基
    {0x58C1, 0x95C7},  // 壁
    {0x5B9F, 0x8EC0},  // 実
    {0x5DE5, 0x8D48},  // 工
    {0x5E45, 0x959D},  // 幅
    {0x5E95, 0x92EA},  // 底
    {0x5F0F, 0x8EAE},  // 式
    {0x5F53, 0x9396},  // 当
    {0x5F62, 0x8C60},  // 形
    {0x5F84, 0x8C61},  // 径
    {0x6458, 0x9345},  // 摘
    {0x6570, 0x9094},  // 数
    {0x6599, 0x97BF},  // 料
    {0x65AD, 0x9266},  // 断
    {0x672C, 0x967B},  // 本
    {0x6750, 0x8DDE},  // 材
    {0x67A0, 0x9867},  // 枠
    {0x7248, 0x94C5},  // 版
    {0x790E, 0x9162},  // 礎
    {0x7A2E, 0x8EED},  // 種
    {0x7A7A, 0x8BF3},  // 空
    {0x7ACB, 0x97A7},  // 立
    {0x7AEF, 0x925B},  // 端
    {0x7B4B, 0x8BD8},  // 筋
    {0x7D2B, 0x8E87},  // 紫
    {0x7D44, 0x9167},  // 組
    {0x7DD1, 0x97CE},  // 緑
    {0x7DDA, 0x90FC},  // 線
    {0x80CC, 0x9477},  // 背
    {0x8868, 0x955C},  // 表
    {0x8981, 0x9776},  // 要
    {0x8A08, 0x8C76},  // 計
    {0x8CEA, 0x8EBF},  // 質
    {0x8D64, 0x90D4},  // 赤
    {0x8D85, 0x92B4},  // 超
    {0x91CF, 0x97CA},  // 量
    {0x9244, 0x9353},  // 鉄
    {0x9577, 0x92B7},  // 長
    {0x9650, 0x8CC0},  // 限
    {0x9752, 0x90C2},  // 青
    {0x9762, 0x96CA},  // 面
    {0x9AD8, 0x8D82},  // 高
    {0x9EC4, 0x89A9},  // 黄
    {0x9ED2, 0x8D95},  // 黒
    {0xFF11, 0x8250},  // １
    {0xFF12, 0x8251},  // ２
    {0xFF13, 0x8252},  // ３
    {0xFF14, 0x8253},  // ４
    {0xFF15, 0x8254},  // ５
    {0xFF16, 0x8255},  // ６
    {0xFF2C, 0x826B},  // Ｌ
    {0xFF6C, 0x00AC},  // ｬ
    {0xFF6F, 0x00AF},  // ｯ
    {0xFF70, 0x00B0},  // ｰ
    {0xFF78, 0x00B8},  // ｸ
    {0xFF7A, 0x00BA},  // ｺ
    {0xFF7C, 0x00BC},  // ｼ
    {0xFF84, 0x00C4},  // ﾄ
    {0xFF97, 0x00D7},  // ﾗ
    {0xFF98, 0x00D8},  // ﾘ
    {0xFF9D, 0x00DD},  // ﾝ
};

bool decodeUtf8(std::string_view s, std::size_t& i, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  int extra = 0;
  if (b0 < 0x80) {
    cp = b0;
  } else if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    extra = 1;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    extra = 2;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    extra = 3;
  } else {
    ++i;
    return false;
  }
  ++i;
  for (int k = 0; k < extra; ++k) {
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (static_cast<unsigned char>(s[i]) & 0x3F);
    ++i;
  }
  return true;
}

}  // namespace

bool isAscii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string toCp932(std::string_view utf8) {
  if (isAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  appendCp932(out, utf8);
  return out;
}

void appendCp932(std::string& out, std::string_view utf8) {
  std::size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = 0;
    if (!decodeUtf8(utf8, i, cp)) {
      out += '?';
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    const auto* end = std::end(kMappings);
    const auto* it = std::lower_bound(std::begin(kMappings), end, cp,
                                      [](const Mapping& m, char32_t c) { return m.codePoint < c; });
    if (it == end || it->codePoint != cp) {
      out += '?';
    } else if (it->bytes < 0x100) {
      out += static_cast<char>(it->bytes);
    } else {
      out += static_cast<char>(it->bytes >> 8);
      out += static_cast<char>(it->bytes & 0xFF);
    }
  }
}

std::size_t cp932Length(std::string_view utf8) { return toCp932(utf8).size(); }

std::string knownCharacters() {
  std::string out;
  for (const Mapping& m : kMappings) {
    const char32_t c = m.codePoint;
    if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace twall
