// The texts of the checker's findings, Japanese and English side by side,
// one row a key of checker/message_keys.h in the order of the keys, each
// with its key as printed ("reading-stopped") and the severity of a finding
// that carries it. "{name}" stands where a value of the finding goes. Each
// finding's text says what the fault does to the drawing, in the drafter's
// words.
#include "checker/check.h"

#include <map>

#include "checker/parts.h"

namespace twall {

// Holds every text the checker can print in one table and gives two ways into it. Code that has a
// MessageKey goes through messageRow, which uses the key's number as a row index; code that has
// only the printed key goes through checking::findMessage, which searches an index of pointers
// built from the same rows. keyText and both forms of messageSeverity are thin readers on top of
// these. The table and the index are built on first use, never change afterwards and are shared by
// all callers, so row order and row addresses are what the rest depends on.
const std::vector<MessageText>& checkMessages() {
  // Being local and static, the table is built by the first call, once even if several threads
  // make it, so code that runs during static initialisation can use it too. When adding a row, put
  // it at the place its MessageKey has in the enumeration: one row too many or too few shifts each
  // key below it to a neighbour's text. Inside a row it is the comma, not the line break, that
  // parts Japanese from English, as adjacent literals are joined; the Japanese text of
  // dimension-not-positive is two literals. Dropping the comma between the languages would run
  // both into one text.
  static const std::vector<MessageText> table = {
      // ---- reading the design file ----
      {MessageKey::ReadingStopped, "reading-stopped", Severity::Error,
       "ここで読み取りが止まります（{reason}）。次の項目は読まれず、0 として描かれます：{fields}",
       "reading stops here ({reason}); these are not read and are drawn as 0: {fields}"},
      {MessageKey::ReadingOutOfStep, "reading-out-of-step", Severity::Error,
       "ここで読み取りがずれます（{reason}"
       "）。以降の数値は別の項目に読まれるため、次の項目は書かれたとおりに描かれません：{fields}",
       "reading loses its place here ({reason}); the numbers after it go into the wrong fields, "
       "so these are not drawn as written: {fields}"},
      {MessageKey::ReadingStoppedUnused, "reading-stopped.unused", Severity::Warning,
       "ここで読み取りが止まります（{reason}）。次の項目は読まれず 0 になりますが、いずれも図面では使われません：{fields}",
       "reading stops here ({reason}); these are not read and stay 0, though the drawing uses none "
       "of them: {fields}"},
      {MessageKey::LineShortUnused, "line-short.unused", Severity::Warning,
       "行が最後の値の前で終わっています。次の項目は 0 になりますが、図面では使われません：{fields}",
       "the line ends before its last values; these stay 0, though the drawing does not use them: "
       "{fields}"},
      {MessageKey::LineShort, "line-short", Severity::Error,
       "行が最後の値の前で終わっています。次の項目は読まれず、0 として描かれます：{fields}",
       "the line ends before its last values; these are not read and are drawn as 0: {fields}"},
      {MessageKey::LineShortLinesLeftOver, "line-short.lines-left-over", Severity::Error,
       "タイ筋の行が最後の値の前で終わり、その後にも行が続いています。上のどこかで行が増えたか"
       "重複していると、それより下の値はすべて別の項目に読まれます。次の項目は読まれず、0 "
       "として描かれます：{fields}",
       "the tie line ends before its last values, yet more lines follow it: a line added or "
       "repeated above puts every value below it into the wrong field. These are not read and "
       "are drawn as 0: {fields}"},

      // ---- slips of typing, told first by what the engineer sees ----
      {MessageKey::FullWidth, "full-width", Severity::Error,
       "{char}は{what}。{then}", "{char} is {what}; {then}"},
      {MessageKey::FullWidthBlank, "full-width.blank", Severity::Error,
       "全角空白があります。半角の空白にするか、取り除いてください。{then}",
       "a full-width blank stands here: use a half-width blank or none; {then}"},
      {MessageKey::BlankBeforeComma, "blank-before-comma", Severity::Error,
       "数値とカンマの間に空白があります。空白を取り除いてください。{then}",
       "a blank stands between the number and its comma: remove it; {then}"},
      {MessageKey::DecimalComma, "decimal-comma", Severity::Error,
       "小数点がカンマになっています。{written} ではなく {fixed} と書いてください。{then}",
       "a decimal comma: write {fixed}, not {written}; {then}"},
      {MessageKey::DecimalInInteger, "decimal-in-integer", Severity::Error,
       "{previous}は整数で書く項目のため、{written} の小数点から先は読めません。{then}",
       "{previous} is a whole number and cannot be written {written}; {then}"},
      {MessageKey::LetterForDigit, "letter-for-digit", Severity::Error,
       "{char}は英字です。数字の {ascii} と書いてください。{then}",
       "{char} is a letter: write the digit {ascii}; {then}"},
      {MessageKey::ByteOrderMark, "byte-order-mark", Severity::Error,
       "ファイルの先頭に BOM（バイト順マーク）があります。BOM なしで保存してください。{then}",
       "the file starts with a byte order mark (BOM): save it without one; {then}"},
      {MessageKey::Utf16, "utf16", Severity::Error,
       "ファイルが UTF-16 で保存されています。Shift_JIS（cp932）で保存し直してください。このままでは何も読まれず、すべて 0 として描かれます。",
       "the file is saved as UTF-16: save it as Shift_JIS (cp932); as it is, nothing in it is read "
       "and everything is drawn as 0"},
      {MessageKey::Utf16Layers, "utf16.layers", Severity::Error,
       "画層ファイルが UTF-16 で保存されています。Shift_JIS（cp932）で保存し直してください。このままでは画層数が読めず、LAYER 表は空になります。",
       "the layer file is saved as UTF-16: save it as Shift_JIS (cp932); as it is, the number of "
       "layers cannot be read and the LAYER table is empty"},
      {MessageKey::NotCp932, "not-cp932", Severity::Error,
       "画層名 {name} が Shift_JIS（cp932）の文字ではありません{note}。Twall.dxf には文字化けした画層名が書かれます。",
       "layer name {name} is not Shift_JIS (cp932) text{note}: Twall.dxf gets it garbled"},
      {MessageKey::NotCp932Design, "not-cp932.design", Severity::Warning,
       "ここから Shift_JIS（cp932）として読めないバイトがあります{note}。図面はこの部分を読みません。",
       "the bytes from here are not Shift_JIS (cp932) text{note}; the drawing does not read them"},
      {MessageKey::NoteUtf8, "note.utf8", Severity::Part, "（UTF-8 で保存されたようです）",
       " (the file seems saved as UTF-8)"},
      {MessageKey::NoteNone, "note.none", Severity::Part, "", ""},
      {MessageKey::WhatDigit, "what.digit", Severity::Part, "全角の数字です。半角の {ascii} で書いてください",
       "a full-width digit: write {ascii}"},
      {MessageKey::WhatComma, "what.comma", Severity::Part, "全角のカンマです。半角の「,」で書いてください",
       "a full-width comma: write ','"},
      {MessageKey::WhatTouten, "what.touten", Severity::Part, "読点です。数値は半角の「,」で区切ってください",
       "a Japanese comma: separate the numbers with ','"},
      {MessageKey::WhatPoint, "what.point", Severity::Part, "全角の小数点です。半角の「.」で書いてください",
       "a full-width decimal point: write '.'"},
      {MessageKey::WhatSign, "what.sign", Severity::Part, "全角の符号です。半角の「{ascii}」で書いてください",
       "a full-width sign: write '{ascii}'"},
      {MessageKey::WhatLetter, "what.letter", Severity::Part, "全角の文字です。半角の「{ascii}」で書いてください",
       "a full-width letter: write '{ascii}'"},
      {MessageKey::ThenStopped, "then.stopped", Severity::Part,
       "ここで読み取りが止まり、次の項目は読まれず 0 として描かれます：{fields}",
       "reading stops here, and these are not read and are drawn as 0: {fields}"},
      {MessageKey::ThenOutOfStep, "then.out-of-step", Severity::Part,
       "ここで読み取りがずれ、以降の数値が別の項目に読まれるため、次の項目は書かれたとおりに描かれません：{fields}",
       "reading loses its place here, and the numbers after it go into the wrong fields, so these "
       "are not drawn as written: {fields}"},
      {MessageKey::ThenLayers, "then.layers", Severity::Part,
       "画層ファイルの読み取りがここで止まり、{count} 件中 {which}の画層は空か誤った値で書かれます。",
       "reading of the layer file stops here; of the {count} announced, {which} written blank or "
       "wrong"},
      {MessageKey::ThenLayersMissing, "then.layers.missing", Severity::Part,
       "画層ファイルの読み取りがここで止まり、{count} 件中 {which}の画層は空か誤った値で書かれ、図面で使う画層 {names} が見つかりません。",
       "reading of the layer file stops here; of the {count} announced, {which} written blank or "
       "wrong, and the drawing finds no layer {names}"},
      {MessageKey::ThenLayerCount, "then.layer-count", Severity::Part, "画層数が読めないため、LAYER 表は空になります。",
       "the number of layers cannot be read, so the LAYER table is empty"},
      {MessageKey::ThenLayerCountMissing, "then.layer-count.missing", Severity::Part,
       "画層数が読めないため、LAYER 表は空になり、図面で使う画層 {names} が見つかりません。",
       "the number of layers cannot be read, so the LAYER table is empty and the drawing finds no "
       "layer {names}"},

      // ---- a line missing, repeated, extra or exchanged ----
      {MessageKey::LineMissing, "line-missing", Severity::Error,
       "{line} 行目の前の1行が抜けているようです（ファイルは {count} 行）。ここから後の値はすべて別の項目に読まれます。",
       "a line seems to be missing before line {line}: the file has {count} lines, and every value "
       "from here on goes into another field"},
      {MessageKey::LineMissingEnd, "line-missing.end", Severity::Error,
       "最後の1行が抜けているようです（ファイルは {count} 行）。次の項目は読まれず、0 として描かれます：{fields}",
       "the last line seems to be missing: the file has {count} lines, and these are not read and "
       "are drawn as 0: {fields}"},
      {MessageKey::LineRepeated, "line-repeated", Severity::Error,
       "{line} 行目は {other} 行目の繰り返しのようです（ファイルは {count} 行）。ここから後の値はすべて別の項目に読まれます。",
       "line {line} seems to repeat line {other}: the file has {count} lines, and every value from "
       "here on goes into another field"},
      {MessageKey::LineExtra, "line-extra", Severity::Error,
       "{line} 行目が1行余分なようです（ファイルは {count} 行）。ここから後の値はすべて別の項目に読まれます。",
       "line {line} seems to be one line too many: the file has {count} lines, and every value "
       "from here on goes into another field"},
      {MessageKey::LinesExchanged, "lines-exchanged", Severity::Error,
       "{line} 行目と {other} 行目が入れ替わっているようです。ここから後の値は別の項目に読まれます。",
       "lines {line} and {other} seem exchanged: the values from here on go into other fields"},

      // ---- why reading stopped ----
      {MessageKey::ReasonFileEnds, "reason.file-ends", Severity::Part,
       "ファイルが終わっています", "the file ends"},
      {MessageKey::ReasonBlankBeforeComma, "reason.blank-before-comma", Severity::Part,
       "カンマの前に空白があります",
       "a blank stands before the comma"},
      {MessageKey::ReasonDecimalInInteger, "reason.decimal-in-integer", Severity::Part,
       "{previous}は整数のため、{char}は続けられません",
       "{previous} is a whole number, and {char} cannot follow it"},
      {MessageKey::ReasonExpectedComma, "reason.expected-comma", Severity::Part,
       "数値の後にカンマではなく{char}があります",
       "{char} stands where a comma should follow the number"},
      {MessageKey::ReasonTooLarge, "reason.too-large", Severity::Part,
       "数値 {text} が大きすぎます", "the number {text} is too large"},
      {MessageKey::ReasonExtraValue, "reason.extra-value", Severity::Part, "行に読まれる数より多くの値があります",
       "the line holds more values than are read"},
      {MessageKey::ReasonMissingValue, "reason.missing-value", Severity::Part, "このカンマの前に数値がありません",
       "a number is missing before this comma"},
      {MessageKey::ReasonNotANumber, "reason.not-a-number", Severity::Part,
       "{char}は数値ではありません", "{char} is not part of a number"},
      {MessageKey::ReasonLayerShort, "reason.layer-short", Severity::Part,
       "画層の4つの値の前に行が終わり、次の行の「{taken}」が{what}として読まれます",
       "the line ends before the layer's four values, and '{taken}' of the next line is read as "
       "its {what}"},
      {MessageKey::LayerValueColour, "layer-value.colour", Severity::Part, "色番号", "colour"},
      {MessageKey::LayerValueLinetype, "layer-value.linetype", Severity::Part,
       "線種コード", "linetype code"},
      {MessageKey::LayerValueThickness, "layer-value.thickness", Severity::Part, "厚さ", "thickness"},
      {MessageKey::LayerValueName, "layer-value.name", Severity::Part, "画層名", "name"},
      {MessageKey::ReasonLayerExtra, "reason.layer-extra", Severity::Part, "行に画層の4つの値より多くの値があります",
       "the line holds more than a layer's four values"},

      // ---- characters ----
      {MessageKey::CharEnd, "char.end", Severity::Part, "ファイルの終わり", "the end of the file"},
      {MessageKey::CharBlank, "char.blank", Severity::Part, "空白", "a blank"},
      {MessageKey::CharTab, "char.tab", Severity::Part, "タブ", "a tab"},
      {MessageKey::CharLineEnd, "char.line-end", Severity::Part, "行末", "the line end"},
      {MessageKey::CharWideBlank, "char.wide-blank", Severity::Part, "全角空白", "a full-width blank"},
      {MessageKey::CharBom, "char.bom", Severity::Part, "BOM（バイト順マーク）", "a byte order mark (BOM)"},
      {MessageKey::CharQuoted, "char.quoted", Severity::Part, "「{c}」", "'{c}'"},
      {MessageKey::CharByte, "char.byte", Severity::Part, "バイト 0x{hex}", "the byte 0x{hex}"},

      // ---- the driver's limits ----
      {MessageKey::WidthLimit, "width-limit", Severity::Error,
       "つま先長＋たて壁厚＋かかと長 = {sum} が幅の制限 {limit} を超えるため、図面は描かれません。",
       "toe length + stem thickness + heel length = {sum} is over the width limit {limit}: "
       "twall refuses the design and draws nothing"},
      {MessageKey::HeightLimit, "height-limit", Severity::Error,
       "底版厚＋たて壁高 = {sum} が高さの制限 {limit} を超えるため、図面は描かれません。",
       "footing thickness + stem height = {sum} is over the height limit {limit}: twall "
       "refuses the design and draws nothing"},
      {MessageKey::ValueBound, "value-bound", Severity::Error,
       "{field}が {value} で、入力値の制限（-{bound}～{bound}）を超えるため、図面は描かれません。",
       "{field} is {value}, outside -{bound} … {bound}: twall refuses the design and draws "
       "nothing"},
      {MessageKey::OutputBound, "output-bound", Severity::Error,
       "{fields}による鉄筋の本数が多すぎて出力ファイルが 64 MiB を超えるため、Twall.dxf と "
       "tempoT.scr は空になります。",
       "the bars asked for by {fields} would grow an output file past 64 MiB: twall leaves "
       "Twall.dxf and tempoT.scr empty"},
      {MessageKey::OutputBoundFile, "output-bound.file", Severity::Error,
       "図面の出力が 64 MiB を超えるため、Twall.dxf と tempoT.scr は空になります。",
       "the drawing would grow an output file past 64 MiB: twall leaves Twall.dxf and "
       "tempoT.scr empty"},
      {MessageKey::OutputBoundLayers, "output-bound.layers", Severity::Error,
       "画層 {count}で Twall.dxf の LAYER 表が 64 MiB を超えるため、Twall.dxf と tempoT.scr "
       "は空になります。",
       "{count} would take the LAYER table of Twall.dxf past 64 MiB: twall leaves Twall.dxf "
       "and tempoT.scr empty"},

      // ---- dimensions and covers ----
      {MessageKey::DimensionNotPositive, "dimension-not-positive", Severity::Error,
       "{field}が {value} "
       "です。コンクリートの外形とそれを基準に置かれる鉄筋が、つぶれるか裏返って描かれます。",
       "{field} is {value}: the concrete outline and the bars placed from it are drawn "
       "collapsed or turned inside out"},
      {MessageKey::CoverNotPositive, "cover-not-positive", Severity::Error,
       "{field}が {value} です。鉄筋がコンクリート面の上か外側に描かれます。",
       "{field} is {value}: the bars are drawn on the concrete face or outside it"},
      {MessageKey::CoverFooting, "cover-footing", Severity::Error,
       "{field} {value} と{other} {otherValue} の合計が底版厚 {member} "
       "以上のため、底版の上側と下側の鉄筋が重なるか交差して描かれます。",
       "{field} {value} and {other} {otherValue} add up to at least the footing thickness "
       "{member}: the top and bottom bar layers of the footing meet or cross"},
      {MessageKey::CoverStem, "cover-stem", Severity::Error,
       "{field} {value} と{other} {otherValue} の合計がたて壁厚 {member} "
       "以上のため、前面と背面の鉛直鉄筋が重なるか交差し、W5 の幅がなくなります。",
       "{field} {value} and {other} {otherValue} add up to at least the stem thickness "
       "{member}: the front and back vertical bars meet or cross, and the cap bar W5 has no "
       "width"},
      {MessageKey::CoverStemTop, "cover-stem-top", Severity::Error,
       "{field} {value} がたて壁高 {member} "
       "以上のため、たて壁の鉛直鉄筋が底版上面かそれより下で終わって描かれます。",
       "{field} {value} is at least the stem height {member}: the vertical stem bars end at or "
       "below the top of the footing"},
      {MessageKey::CoverFrontSecond, "cover-front-second", Severity::Error,
       "{field} {value} がたて壁厚 {member} 以上のため、前面の水平鉄筋 W4 "
       "がたて壁の背面かその外に描かれます。",
       "{field} {value} is at least the stem thickness {member}: the front horizontal bars W4 "
       "are drawn at the back face of the stem or behind it"},
      {MessageKey::CoverBackSecond, "cover-back-second", Severity::Error,
       "{field} {value} がたて壁厚 {member} 以上のため、背面の水平鉄筋 W3 "
       "がたて壁の前面かその外に描かれます。",
       "{field} {value} is at least the stem thickness {member}: the back horizontal bars W3 "
       "are drawn at the front face of the stem or in front of it"},

      // ---- diameters ----
      {MessageKey::DiameterUnknown, "diameter-unknown", Severity::Error,
       "D{value} は単位質量表にない径のため、鉄筋質量表と材料表で{mark}の質量が 0 kg になります。",
       "D{value} is not in the unit-mass table: {mark} weighs 0 kg in the mass table and the "
       "material table"},
      {MessageKey::ZoneDiameterUnknown, "zone-diameter-unknown", Severity::Error,
       "{mark}の区間{zone}は単位質量表にない径 D{value} で描かれます。表では{mark}の鉄筋はすべて "
       "D{first} として扱われます。",
       "zone {zone} of {mark} is drawn as D{value}, a size the unit-mass table does not know; "
       "the tables list every {mark} bar as D{first}"},
      {MessageKey::ZoneDiameterZero, "zone-diameter-zero", Severity::Error,
       "{mark}の区間{zone}は間隔数 {count} に対して径が 0 "
       "のため、断面図でこの区間の鉄筋が描かれません。",
       "zone {zone} of {mark} has {count} but diameter 0: the cross-section leaves its bars "
       "out"},
      {MessageKey::ZoneDiameterIgnored, "zone-diameter-ignored", Severity::Warning,
       "{mark}の区間{zone}の径 D{value} "
       "は単位質量表にありません。図面はこの値を使わず、これらの鉄筋を D{first} として扱います。",
       "zone {zone} of {mark} gives D{value}, a size the unit-mass table does not know; the "
       "drawing does not use it and lists these bars as D{first}"},

      // ---- zones ----
      {MessageKey::ZoneCountNone, "zone-count-none", Severity::Error,
       "{mark}の区間数が {value} "
       "のため、底版平面図には{mark}の最初の1本だけが描かれ、区間は描かれません。",
       "{mark} zone count is {value}: the footing plan draws only the first {mark} bar and none "
       "of its zones"},
      {MessageKey::ZoneCountOver, "zone-count-over", Severity::Warning,
       "{mark}の区間数が {value} ですが、区間は5つまでのため、底版平面図には区間1～5が描かれます。",
       "{mark} zone count is {value}, but a group has five zones: the footing plan draws zones 1 "
       "to 5"},
      {MessageKey::ZoneBeyondCount, "zone-beyond-count", Severity::Warning,
       "{mark}の区間{zone}は間隔数が {value} ありますが、区間数 {zones} "
       "を超えるため底版平面図に描かれません。断面図か鉄筋表には含まれます。",
       "zone {zone} of {mark} has {value} but lies beyond the zone count {zones}: the footing "
       "plan leaves it out, while the cross-section or the bar tables still count it"},
      {MessageKey::ZoneAboveStem, "zone-above-stem", Severity::Error,
       "たて壁の図では{mark}の区間{zone}までで高さ {reach} に達し、たて壁天端 {top} より "
       "{over} 上に出るため、鉄筋がコンクリートの外に描かれます。",
       "in the stem elevation, {mark} bars up to zone {zone} reach a height of {reach}, {over} "
       "above the top of the stem at {top}: bars are drawn above the concrete"},
      {MessageKey::ZonePastStrip, "zone-past-strip", Severity::Error,
       "{mark}の区間{zone}までの長さ {reach} が{side}の壁長 {room} を {over} "
       "超えるため、鉄筋が図示範囲の外に描かれます。",
       "{mark} bars up to zone {zone} take {reach}, {over} more than the {side} strip width "
       "{room}: bars are drawn outside the wall strip"},
      {MessageKey::ZonePastFooting, "zone-past-footing", Severity::Error,
       "底版平面図では{mark}の区間{zone}までの長さが最初の鉄筋から {reach} "
       "あり、かかと端を {over} 超えるため、鉄筋がコンクリートの外に描かれます。",
       "in the footing plan, {mark} bars up to zone {zone} take {reach} from the first bar, "
       "{over} past the heel end: bars are drawn outside the concrete"},
      {MessageKey::SectionRowF4, "section-row.f4", Severity::Warning,
       "断面図では F4 の列をたて壁前面から描くため、区間{zone}までの鉄筋がかかと端を {over} "
       "超えて描かれます（平面図と表は正しく描かれます）。このままでよければ対応は不要です。避けるには F4 "
       "の区間1～{zone}の長さ（間隔数×ピッチ）の合計を {fit} 以下にしてください。",
       "the cross-section starts the F4 row at the front face of the stem, so its bars up to zone "
       "{zone} are drawn {over} past the heel end (the plan and the tables are right); accept it, "
       "or keep F4 zones 1 to {zone} (spacings x pitch) within {fit} in all"},
      {MessageKey::SectionRowF6, "section-row.f6", Severity::Warning,
       "断面図では F6 の区間1と区間5を間隔数より1本多く描くため、区間{zone}までの鉄筋がかかと端を {over} "
       "超えて描かれます（平面図と表は正しく描かれます）。このままでよければ対応は不要です。避けるには F6 "
       "の区間1～{zone}の長さ（間隔数×ピッチ）の合計を {fit} 以下にしてください。",
       "the cross-section draws F6 zones 1 and 5 with one bar more than their spacings, so its "
       "bars up to zone {zone} are drawn {over} past the heel end (the plan and the tables are "
       "right); accept it, or keep F6 zones 1 to {zone} (spacings x pitch) within {fit} in all"},
      {MessageKey::TieS2Diameter, "tie-s2-diameter", Severity::Error,
       "S2・S3 の径が {value} ですが、この径になるのは断面図の S2・S3 の表示だけで、平面図と各表は D13 "
       "のままです。図面が食い違うため 13 と書いてください。",
       "S2 and S3 diameter {value}: only the section's S2 and S3 marks take it, while the plan and "
       "every table give D13, so the sheet contradicts itself; write 13"},
      {MessageKey::TieS1Diameter, "tie-s1-diameter", Severity::Warning,
       "S1 の径が {value} ですが、S1 は常に D13 として描かれ、表にも D13 と書かれます。13 と書けばこの警告は出ません。",
       "S1 diameter {value}: S1 is always drawn and listed as D13; write 13 to say so"},
      {MessageKey::SideFront, "side.front", Severity::Part, "前面側（左）", "front (left)"},
      {MessageKey::SideBack, "side.back", Severity::Part, "背面側（右）", "back (right)"},
      {MessageKey::PitchNotPositive, "pitch-not-positive", Severity::Error,
       "{mark}の区間{zone}は間隔数 {count} に対してピッチが {value} "
       "のため、鉄筋が重なるか逆向きに描かれます。",
       "zone {zone} of {mark} has {count} at a pitch of {value}: its bars are drawn on top of "
       "each other or backwards"},
      {MessageKey::CountNegative, "count-negative", Severity::Error,
       "{mark}の区間{zone}の間隔数が {value} "
       "です。この区間は描かれず、鉄筋表の本数が負になることがあります。",
       "zone {zone} of {mark} has {value} spacings: the drawing leaves the zone out and the bar "
       "tables may count a negative number of bars"},
      {MessageKey::F1PitchNoTies, "f1-pitch-no-ties", Severity::Error,
       "F1 のピッチ {value} が 125 でも 250 でもないため、かかと側の S2 が描かれず（表でも 0 "
       "本）、つま先側の S3 は長さ 0 で描かれます。",
       "F1 pitch {value} is neither 125 nor 250: the heel ties S2 are left out (0 in the "
       "tables) and the toe ties S3 are drawn with no length"},
      {MessageKey::PitchesCountsExchanged, "pitches-counts-exchanged", Severity::Warning,
       "{mark}のピッチの行 {pitches} は間隔数のような値で、次の間隔数の行 {counts} "
       "はピッチ（mm）のような値です。2行が入れ替わっていませんか。このままでは{mark}の区間{zone}"
       "の鉄筋は {pitch} mm 間隔で描かれます。",
       "the {mark} pitch line {pitches} reads like counts and its count line {counts} like "
       "pitches in millimetres: were the two lines exchanged? As written, the bars of {mark} "
       "zone {zone} are drawn {pitch} mm apart"},
      {MessageKey::ValueInMetres, "value-in-metres", Severity::Warning,
       "{field}が {value} です。値は mm として読まれ、{value} mm として描かれます。m "
       "のつもりなら {mm} と書いてください。",
       "{field} is {value}, which reads as {value} mm: if metres were meant, write {mm}"},

      // ---- the layer file ----
      {MessageKey::LayerUndefined, "layer-undefined", Severity::Error,
       "図面で使う画層 {name} が定義されていません。その図形は LAYER "
       "表にない画層を参照し、直前の画層の色と厚さで描かれます。",
       "layer {name}, which the drawing uses, is not defined: its entities name a layer the "
       "LAYER table does not list and are drawn in the colour and thickness of the layer used "
       "before them"},
      {MessageKey::LinetypeUnknown, "linetype-unknown", Severity::Error,
       "線種コード {value} は 1～5 ではないため、画層 {name} は前の画層の線種（最初の画層なら "
       "CONTINUOUS）で書かれます。",
       "linetype code {value} is not 1 … 5: layer {name} is written with the linetype of the "
       "layer before it (CONTINUOUS for the first)"},
      {MessageKey::LayerDuplicate, "layer-duplicate", Severity::Warning,
       "画層 {name} が再び定義されています（最初は {first} 行目）。LAYER "
       "表に二度書かれ、図面は最初の定義を使います。",
       "layer {name} is defined again (first on line {first}): the LAYER table lists it twice "
       "and the drawing takes the first definition"},
      {MessageKey::LayerCountExceeds, "layer-count-exceeds", Severity::Error,
       "画層数が {count}ですが、ファイルには {held} 件しかないため、LAYER 表に名前のない画層が "
       "{extra}書かれます。",
       "the count announces {count} but the file holds {held}: the LAYER table gets {extra} "
       "without a name"},
      {MessageKey::LayerCountShort, "layer-count-short", Severity::Warning,
       "この画層は読まれません。{line} 行目の画層数は {count}です。",
       "this layer is not read: the count on line {line} announces only {count}"},
      {MessageKey::LayerCountShortMissing, "layer-count-short.missing", Severity::Error,
       "{line} 行目の画層数が {count}のため、この画層から後は読まれず、図面で使う画層 {names} "
       "が見つかりません。",
       "this layer and those after it are not read, as the count on line {line} announces only "
       "{count}: the drawing finds no layer {names}"},
      {MessageKey::LayerReadStopped, "layer-read-stopped", Severity::Error,
       "画層ファイルの読み取りがここで止まります（{reason}）。{count} 件中 {which}"
       "の画層は空か誤った値で書かれます。",
       "reading of the layer file stops here ({reason}); of the {count} announced, {which} "
       "written blank or wrong"},
      {MessageKey::LayerReadStoppedMissing, "layer-read-stopped.missing", Severity::Error,
       "画層ファイルの読み取りがここで止まります（{reason}）。{count} 件中 {which}"
       "の画層は空か誤った値で書かれ、図面で使う画層 {names} が見つかりません。",
       "reading of the layer file stops here ({reason}); of the {count} announced, {which} "
       "written blank or wrong, and the drawing finds no layer {names}"},
      {MessageKey::LayerCountUnread, "layer-count-unread", Severity::Error,
       "画層ファイルの先頭に画層数がありません（{reason}）。LAYER 表は空になります。",
       "the layer file does not start with the number of layers ({reason}): the LAYER table is "
       "empty"},
      {MessageKey::LayerCountUnreadMissing, "layer-count-unread.missing", Severity::Error,
       "画層ファイルの先頭に画層数がありません（{reason}）。LAYER 表は空になり、図面で使う画層 "
       "{names} が見つかりません。",
       "the layer file does not start with the number of layers ({reason}): the LAYER table is "
       "empty and the drawing finds no layer {names}"},
      {MessageKey::LayerDecimalComma, "layer-decimal-comma", Severity::Error,
       "厚さ {written} の小数点がカンマになっています。{fixed} と書いてください。厚さは {read} と読まれ、「{name}」が画層名として読まれます。",
       "the thickness {written} has a decimal comma: write {fixed}; the thickness is read as "
       "{read} and '{name}' is taken for the layer name"},
      {MessageKey::LayerDecimalCommaMissing, "layer-decimal-comma.missing", Severity::Error,
       "厚さ {written} の小数点がカンマになっています。{fixed} と書いてください。厚さは {read} と読まれ、「{name}」が画層名として読まれるため、図面で使う画層 {names} が見つかりません。",
       "the thickness {written} has a decimal comma: write {fixed}; the thickness is read as "
       "{read} and '{name}' is taken for the layer name, so the drawing finds no layer {names}"},
      {MessageKey::LayerColourRange, "layer-colour-range", Severity::Warning,
       "色番号 {value} は 1～255 ではないため、画層 {name} "
       "の色が定まりません（負の値では非表示になります）。",
       "colour {value} is not a colour number 1 … 255: layer {name} has no fixed colour in CAD, "
       "and a negative colour turns it off"},
      {MessageKey::LayerThicknessBound, "layer-thickness-bound", Severity::Error,
       "画層 {name} の厚さが {value} で、入力値の制限（-{bound}～{bound}）を超えるため、図面は描かれません。",
       "the thickness of layer {name} is {value}, outside -{bound} … {bound}: twall refuses "
       "the design and draws nothing"},
      {MessageKey::LayerNameControl, "layer-name-control", Severity::Warning,
       "画層名 {name} に制御文字（{char}）が含まれています。そのまま DXF に書かれ、CAD "
       "によっては読めないか表示が乱れます。",
       "layer name {name} holds a control character ({char}): it goes into the DXF as it "
       "stands, and some CAD systems will not read it or show it garbled"},
      {MessageKey::WhichLayer, "which.layer", Severity::Part, "{from} 件目", "layer {from} is"},
      {MessageKey::WhichLayers, "which.layers", Severity::Part,
       "{from}～{to} 件目", "layers {from} to {to} are"},

      // ---- what check --fix did ----
      {MessageKey::FixedUtf16, "fixed.utf16", Severity::Fixed,
       "UTF-16 のファイルを Shift_JIS（cp932）に変換しました",
       "converted the file from UTF-16 to Shift_JIS (cp932)"},
      {MessageKey::FixedUtf8, "fixed.utf8", Severity::Fixed, "UTF-8 のファイルを Shift_JIS（cp932）に変換しました",
       "converted the file from UTF-8 to Shift_JIS (cp932)"},
      {MessageKey::FixedBom, "fixed.bom", Severity::Fixed, "先頭の BOM（バイト順マーク）を取り除きました",
       "removed the byte order mark"},
      {MessageKey::FixedFullWidth, "fixed.full-width", Severity::Fixed,
       "全角の「{char}」を半角の {ascii} にしました",
       "the full-width '{char}' to the half-width {ascii}"},
      {MessageKey::FixedFullWidthBlank, "fixed.full-width-blank", Severity::Fixed,
       "全角空白を半角の空白にしました",
       "a full-width blank to a half-width blank"},
      {MessageKey::FixedWholeNumber, "fixed.whole-number", Severity::Fixed,
       "整数の項目の「{written}」を {fixed} にしました",
       "'{written}' to {fixed}, the whole number its field takes"},
      {MessageKey::FixedBlankBeforeComma, "fixed.blank-before-comma", Severity::Fixed,
       "カンマの前の空白を取り除きました",
       "removed the blank before the comma"},
      {MessageKey::NotFixedUtf16, "not-fixed.utf16", Severity::NotFixed,
       "UTF-16 のファイルに Shift_JIS にない文字があるため、このファイルは変更しませんでした",
       "left as it is: the UTF-16 file holds a character Shift_JIS has no bytes for"},
      {MessageKey::NotFixedUtf8, "not-fixed.utf8", Severity::NotFixed,
       "UTF-8 のファイルに Shift_JIS にない文字があるため、このファイルは変更しませんでした",
       "left as it is: the UTF-8 file holds a character Shift_JIS has no bytes for"},
      {MessageKey::NotFixedEncoding, "not-fixed.encoding", Severity::NotFixed,
       "文字コードが Shift_JIS でも UTF-8 でもないため、このファイルは変更しませんでした",
       "left as it is: its text is neither Shift_JIS nor UTF-8"},
      {MessageKey::NotFixedOrigExists, "not-fixed.orig-exists", Severity::NotFixed,
       "{name} がすでにあるため、このファイルは書き換えませんでした",
       "left as it is: {name} exists already"},

      // ---- numbers of things ----
      {MessageKey::NounSpacingsOne, "noun.spacings.one", Severity::Part, "{n}", "{n} spacing"},
      {MessageKey::NounSpacingsMany, "noun.spacings.many", Severity::Part, "{n}", "{n} spacings"},
      {MessageKey::NounLayersOne, "noun.layers.one", Severity::Part, "{n} 件", "{n} layer"},
      {MessageKey::NounLayersMany, "noun.layers.many", Severity::Part, "{n} 件", "{n} layers"},
      {MessageKey::NounMoreLayersOne, "noun.more-layers.one", Severity::Part,
       "{n} 件", "{n} more layer"},
      {MessageKey::NounMoreLayersMany, "noun.more-layers.many", Severity::Part,
       "{n} 件", "{n} more layers"},

      // ---- the values of the design file, by meaning ----
      {MessageKey::FieldToeLength, "field.toeLength", Severity::Part, "つま先長", "toe length"},
      {MessageKey::FieldStemThickness, "field.stemThickness", Severity::Part,
       "たて壁厚", "stem thickness"},
      {MessageKey::FieldHeelLength, "field.heelLength", Severity::Part, "かかと長", "heel length"},
      {MessageKey::FieldStemHeight, "field.stemHeight", Severity::Part, "たて壁高", "stem height"},
      {MessageKey::FieldFootingThickness, "field.footingThickness", Severity::Part,
       "底版厚", "footing thickness"},
      {MessageKey::FieldWallLengthLeft, "field.wallLengthLeft", Severity::Part,
       "壁長（前面側・左）", "front (left) strip width"},
      {MessageKey::FieldWallLengthRight, "field.wallLengthRight", Severity::Part,
       "壁長（背面側・右）", "back (right) strip width"},
      {MessageKey::FieldFootingBottomCover, "field.footingBottomCover", Severity::Part,
       "底版下面かぶり", "footing bottom cover"},
      {MessageKey::FieldFootingTopCover, "field.footingTopCover", Severity::Part,
       "底版上面かぶり", "footing top cover"},
      {MessageKey::FieldStemFrontCover, "field.stemFrontCover", Severity::Part,
       "たて壁前面かぶり", "stem front cover"},
      {MessageKey::FieldStemBackCover, "field.stemBackCover", Severity::Part,
       "たて壁背面かぶり", "stem back cover"},
      {MessageKey::FieldToeEndCover, "field.toeEndCover", Severity::Part,
       "前面側第2かぶり", "front second cover"},
      {MessageKey::FieldHeelEndCover, "field.heelEndCover", Severity::Part,
       "背面側第2かぶり", "back second cover"},
      {MessageKey::FieldStemTopCover, "field.stemTopCover", Severity::Part,
       "たて壁天端かぶり", "stem top cover"},
      {MessageKey::FieldZoneCount, "field.zoneCount", Severity::Part,
       "{mark}の区間数", "{mark} zone count"},
      {MessageKey::FieldDiameter, "field.diameter", Severity::Part,
       "{mark}の径（区間{zone}）", "{mark} diameter of zone {zone}"},
      {MessageKey::FieldPitch, "field.pitch", Severity::Part,
       "{mark}のピッチ（区間{zone}）", "{mark} pitch of zone {zone}"},
      {MessageKey::FieldCount, "field.count", Severity::Part,
       "{mark}の間隔数（区間{zone}）", "{mark} spacing count of zone {zone}"},
      {MessageKey::FieldS1Diameter, "field.s1Diameter", Severity::Part, "S1の径", "S1 diameter"},
      {MessageKey::FieldS2Diameter, "field.s2Diameter", Severity::Part,
       "S2・S3の径", "S2 and S3 diameter"},
      {MessageKey::FieldS1Count, "field.s1Count", Severity::Part, "S1の本数", "S1 count"},
      {MessageKey::FieldLastSpare, "field.lastSpare", Severity::Part, "予備の値", "spare value"},

      // ---- lists of values, shortened ----
      {MessageKey::FieldsHeader, "fields.header", Severity::Part,
       "すべての寸法とかぶり", "all dimensions and covers"},
      {MessageKey::FieldsCovers, "fields.covers", Severity::Part, "すべてのかぶり", "all covers"},
      {MessageKey::FieldsAll, "fields.all", Severity::Part, "{mark}の{kind}", "{mark} {kind}"},
      {MessageKey::FieldsZones, "fields.zones", Severity::Part,
       "{mark}の{kind}（区間{from}～{to}）", "{mark} {kind} of zones {from} to {to}"},
      {MessageKey::FieldsGroup, "fields.group", Severity::Part, "{mark}のすべて", "all of {mark}"},
      {MessageKey::FieldsGroups, "fields.groups", Severity::Part,
       "{from}～{to}のすべて", "all of {from} to {to}"},
      {MessageKey::FieldsTies, "fields.ties", Severity::Part, "タイ筋の行", "the tie line"},
      {MessageKey::KindDiameters, "kind.diameters", Severity::Part, "径", "diameters"},
      {MessageKey::KindPitches, "kind.pitches", Severity::Part, "ピッチ", "pitches"},
      {MessageKey::KindCounts, "kind.counts", Severity::Part, "間隔数", "spacing counts"},
      {MessageKey::ListSeparator, "list.separator", Severity::Part, "、", ", "},
      {MessageKey::StripPastPlace, "strip-past-place", Severity::Warning,
       "{side}の壁長 {width} では S=1:{scale} の図面で{view}が自分の範囲を {over} はみ出し、"
       "ほかの図や表、または枠に重なります（壁長 {room} までなら収まります）。",
       "with the {side} strip width {width}, the {view} runs {over} past its part of the "
       "sheet at 1:{scale}, over another view, a table or the frame (a strip up to {room} "
       "fits)"},
      {MessageKey::ViewStemElevation, "view.stem-elevation", Severity::Part, "たて壁の図",
       "stem elevation"},
      {MessageKey::ViewFootingPlan, "view.footing-plan", Severity::Part, "底版平面図",
       "footing plan"},
  };
  // Goes out by reference because findMessage keeps pointers into these rows and messageRow
  // returns references to them; a returned copy would leave both pointing at a dead vector. The
  // texts still carry their braces, and filling them must go by name, not position:
  // strip-past-place has {scale} third in Japanese but fifth in English. One name can also want
  // different things: line-missing says "{count} lines" and takes a bare number, while
  // zone-diameter-zero says "has {count} but diameter 0" and reads properly only with a noun text,
  // as in "has 4 spacings but diameter 0".
  return table;
}

namespace checking {

// Finds a row by its printed key, for callers that hold text instead of a MessageKey. The whole
// key must match, case included: "line-short" and "line-short.unused" are two separate rows, and a
// bare "line" or "Line-short" finds nothing. An unknown key is an ordinary outcome and gives
// nullptr, so the caller has to test the result before reading it. A pointer that is returned
// leads into the table of checkMessages, stays valid until static objects are destroyed at exit,
// and must not be deleted.
const MessageText* findMessage(std::string_view key) {
  // The lambda is called on the spot so that the map can be filled in a loop and still be const;
  // from then on concurrent lookups only read it and need no lock. The string_view keys copy no
  // characters, which is sound because the key texts live as long as the table. Since building the
  // map calls checkMessages, the table is complete before the map is, and static objects are
  // destroyed in reverse order, so the map goes first and never outlives the rows it points to.
  static const std::map<std::string_view, const MessageText*> byKey = [] {
    // The map orders its entries by the text of the key, not by MessageKey, so walking it would
    // not give the order of the table. Code that needs the rows in key order has to walk
    // checkMessages instead.
    std::map<std::string_view, const MessageText*> m;
    // The reference in the loop matters: with a copy, &t would be the address of a loop variable
    // that is gone after each step, and every entry would dangle. The stored address is that of
    // the row inside the vector, which holds because the vector is const and never reallocates.
    // emplace leaves an existing entry alone, so if two rows were given the same printed key, the
    // text lookup would give the earlier one without any error, while messageRow would still reach
    // both by number.
    for (const MessageText& t : checkMessages()) m.emplace(t.key, &t);
    // Returning the local map is harmless to the pointers in it: they lead to the rows of the
    // table, not into the map, so it makes no difference whether the map is moved or built in
    // place.
    return m;
  }();
  // The search compares characters and takes a number of steps that grows with the logarithm of
  // the row count. The argument is used as a view without building a std::string, and it need not
  // end in a zero byte, so a caller may pass a slice cut out of a longer text. Nothing of it is
  // kept after the call.
  const auto it = byKey.find(key);
  // The end test has to come before it->second, as the end iterator refers to no entry. For
  // "width-limit" the result is the address of the row that messageRow(MessageKey::WidthLimit)
  // refers to, so pointers obtained by either way can be compared; for a key such as
  // "width-limits" it is nullptr.
  return it == byKey.end() ? nullptr : it->second;
}

}  // namespace checking

// Takes the numeric value of the key as the row number, without a search or a bounds check, so the
// key must be a real enumerator; a number cast to MessageKey from outside must be checked
// beforehand. This relies on the enumerators counting up from 0 without gaps. A misplaced row
// raises no error here, it just answers wrongly: were the neighbouring rows line-short.unused and
// line-short exchanged, LineShortUnused would give the text and the Error of LineShort, and a
// short line whose missing values the drawing does not use would count as a fault.
const MessageText& messageRow(MessageKey key) {
  // Every key has its row: the table is in the order of the keys, which a
  // test holds it to.
  return checkMessages()[static_cast<std::size_t>(key)];
}

// Gives the printed form of a key, for example "line-short" for MessageKey::LineShort. The pointer
// belongs to the table, so the caller neither frees nor copies it, and it may be kept. This is the
// way from the enumeration to text; checking::findMessage goes the other way, and the two lead
// back to the same row as long as no two rows share a printed key. Changing a printed key in the
// table therefore changes what findMessage accepts, while code that uses the enumerator goes on
// working.
const char* keyText(MessageKey key) { return messageRow(key).key; }

Severity messageSeverity(MessageKey key) { return messageRow(key).severity; }

// The same question for a caller that has only the printed key. A string literal picks this
// overload, as text does not convert to MessageKey. Unlike the overload above, which needs a key
// that has a row, this one accepts any text: "width-limit" gives Error, "zone-count-over" gives
// Warning, "fixed.bom" gives Fixed, and text that is no key at all still gets an answer.
Severity messageSeverity(std::string_view key) {
  // One lookup serves both the test and the reading of the severity. The name needs its qualifier
  // because findMessage lives in the nested namespace checking, while this function stands in
  // twall itself.
  const MessageText* message = checking::findMessage(key);
  // An unknown key is answered with Part, the severity of the rows that hold fragments and not
  // whole findings: the reason.* texts are worded to stand at {reason}, the then.* texts at
  // {then}, and which.layers supplies the verb in "of the 5 announced, layers 3 to 5 are written
  // blank or wrong". A misspelt key is thus not taken for an Error or a Warning, but the caller
  // cannot tell it from a real fragment such as "char.tab"; where that difference matters, call
  // checking::findMessage and test for nullptr.
  return message == nullptr ? Severity::Part : message->severity;
}

}  // namespace twall
