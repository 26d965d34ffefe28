#pragma once

// The heights of the sheet's texts, in model millimetres, by what a text
// is. A written character is as wide as it is high, so a text centred on
// its place is moved back by half its bytes at its height.

namespace twall {

// The title of a view or a table: 断　面　図, 鉄 筋 加 工 表 ...
inline constexpr int kTitleHeight = 400;
// What stands beside or under a title: the "(1m当たり)" of the tables and
// the names of a view's halves, 前面 and 背面, 上 面 and 下 面.
inline constexpr int kSubtitleHeight = 200;
// The header cells and row labels of the tables, and the caption of each
// bending form.
inline constexpr int kLabelHeight = 200;
// The units and remarks of the material table, and its base-course labels,
// too long for the label height.
inline constexpr int kNoteHeight = 150;
// The values in the rows of the tables.
inline constexpr int kCellTextHeight = 125;
// The texts of the drawn dimensions, and the leg names of the bending forms
// written as dimensions.
inline constexpr int kDimensionTextHeight = 125;
// The mark and the diameter of a bar's call-out.
inline constexpr int kMarkTextHeight = 125;

}  // namespace twall
