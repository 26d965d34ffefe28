// The texts of the checker's findings, Japanese and English side by side.
// "{name}" stands where a value of the finding goes. Each finding's text
// says what the fault does to the drawing, in the drafter's words.
#include "driver/check.h"

namespace twall {

// Gives the whole table by reference: building it takes one pass on the first call, and later
// calls only hand back the same vector. Some rows are whole findings, others are fragments worded
// to stand inside them, so a fragment has to fit the sentence around its placeholder in both
// languages. In "layer-read-stopped" the English runs "{which} written blank or wrong", so
// "which.layer" brings the verb itself: with from = 3 it reads "layer 3 is written blank or
// wrong", and "which.layers" brings "are". Changing either side alone breaks the sentence.
const std::vector<MessageText>& checkMessages() {
  // Each row is the key, then the Japanese, then the English, told apart by position alone.
  // Neighbouring literals join with nothing between them, so a blank at a break must stand inside
  // one piece, and a comma lost between two texts would merge them into one. Both languages name
  // the same placeholders, though their order may differ. Wording around them differs too:
  // "noun.spacings.many" is a bare "{n}" in Japanese because 間隔数 already precedes {count}, while
  // in English 3 gives "3 spacings". The 64 MiB of the "output-bound" rows is plain text, unlike
  // {limit} and {bound}, and follows no constant.
  static const std::vector<MessageText> table = {
      // ---- reading the design file ----
      {"reading-stopped",
       "ここで読み取りが止まります（{reason}）。次の項目は読まれず、0 として描かれます：{fields}",
       "reading stops here ({reason}); these are not read and are drawn as 0: {fields}"},
      {"reading-out-of-step",
       "ここで読み取りがずれます（{reason}"
       "）。以降の数値は別の項目に読まれるため、次の項目は書かれたとおりに描かれません：{fields}",
       "reading loses its place here ({reason}); the numbers after it go into the wrong fields, "
       "so these are not drawn as written: {fields}"},
      {"line-short",
       "行が最後の値の前で終わっています。次の項目は読まれず、0 として描かれます：{fields}",
       "the line ends before its last values; these are not read and are drawn as 0: {fields}"},
      {"line-short.lines-left-over",
       "タイ筋の行が最後の値の前で終わり、その後にも行が続いています。上のどこかで行が増えたか"
       "重複していると、それより下の値はすべて別の項目に読まれます。次の項目は読まれず、0 "
       "として描かれます：{fields}",
       "the tie line ends before its last values, yet more lines follow it: a line added or "
       "repeated above puts every value below it into the wrong field. These are not read and "
       "are drawn as 0: {fields}"},

      // ---- why reading stopped ----
      {"reason.file-ends", "ファイルが終わっています", "the file ends"},
      {"reason.blank-before-comma", "カンマの前に空白があります",
       "a blank stands before the comma"},
      {"reason.decimal-in-integer", "{previous}は整数のため、{char}は続けられません",
       "{previous} is a whole number, and {char} cannot follow it"},
      {"reason.expected-comma", "数値の後にカンマではなく{char}があります",
       "{char} stands where a comma should follow the number"},
      {"reason.too-large", "数値 {text} が大きすぎます", "the number {text} is too large"},
      {"reason.extra-value", "行に読まれる数より多くの値があります",
       "the line holds more values than are read"},
      {"reason.missing-value", "このカンマの前に数値がありません",
       "a number is missing before this comma"},
      {"reason.not-a-number", "{char}は数値ではありません", "{char} is not part of a number"},
      {"reason.layer-short", "画層の4つの値の前に行が終わっています",
       "the line ends before the layer's four values"},
      {"reason.layer-extra", "行に画層の4つの値より多くの値があります",
       "the line holds more than a layer's four values"},

      // ---- characters ----
      {"char.end", "ファイルの終わり", "the end of the file"},
      {"char.blank", "空白", "a blank"},
      {"char.tab", "タブ", "a tab"},
      {"char.line-end", "行末", "the line end"},
      {"char.wide-blank", "全角空白", "a full-width blank"},
      {"char.bom", "BOM（バイト順マーク）", "a byte order mark (BOM)"},
      {"char.quoted", "「{c}」", "'{c}'"},
      {"char.byte", "バイト 0x{hex}", "the byte 0x{hex}"},

      // ---- the driver's limits ----
      {"width-limit",
       "つま先長＋たて壁厚＋かかと長 = {sum} が幅の制限 {limit} を超えるため、図面は描かれません。",
       "toe length + stem thickness + heel length = {sum} is over the width limit {limit}: "
       "twall refuses the design and draws nothing"},
      {"height-limit",
       "底版厚＋たて壁高 = {sum} が高さの制限 {limit} を超えるため、図面は描かれません。",
       "footing thickness + stem height = {sum} is over the height limit {limit}: twall "
       "refuses the design and draws nothing"},
      {"value-bound",
       "{field}が {value} で、入力値の制限（-{bound}～{bound}）を超えるため、図面は描かれません。",
       "{field} is {value}, outside -{bound} … {bound}: twall refuses the design and draws "
       "nothing"},
      {"output-bound",
       "{fields}による鉄筋の本数が多すぎて出力ファイルが 64 MiB を超えるため、Twall.dxf と "
       "tempoT.scr は空になります。",
       "the bars asked for by {fields} would grow an output file past 64 MiB: twall leaves "
       "Twall.dxf and tempoT.scr empty"},
      {"output-bound.file",
       "図面の出力が 64 MiB を超えるため、Twall.dxf と tempoT.scr は空になります。",
       "the drawing would grow an output file past 64 MiB: twall leaves Twall.dxf and "
       "tempoT.scr empty"},
      {"output-bound.layers",
       "画層 {count}で Twall.dxf の LAYER 表が 64 MiB を超えるため、Twall.dxf と tempoT.scr "
       "は空になります。",
       "{count} would take the LAYER table of Twall.dxf past 64 MiB: twall leaves Twall.dxf "
       "and tempoT.scr empty"},

      // ---- dimensions and covers ----
      {"dimension-not-positive",
       "{field}が {value} "
       "です。コンクリートの外形とそれを基準に置かれる鉄筋が、つぶれるか裏返って描かれます。",
       "{field} is {value}: the concrete outline and the bars placed from it are drawn "
       "collapsed or turned inside out"},
      {"cover-not-positive", "{field}が {value} です。鉄筋がコンクリート面の上か外側に描かれます。",
       "{field} is {value}: the bars are drawn on the concrete face or outside it"},
      {"cover-footing",
       "{field} {value} と{other} {otherValue} の合計が底版厚 {member} "
       "以上のため、底版の上側と下側の鉄筋が重なるか交差して描かれます。",
       "{field} {value} and {other} {otherValue} add up to at least the footing thickness "
       "{member}: the top and bottom bar layers of the footing meet or cross"},
      {"cover-stem",
       "{field} {value} と{other} {otherValue} の合計がたて壁厚 {member} "
       "以上のため、前面と背面の鉛直鉄筋が重なるか交差し、W5 の幅がなくなります。",
       "{field} {value} and {other} {otherValue} add up to at least the stem thickness "
       "{member}: the front and back vertical bars meet or cross, and the cap bar W5 has no "
       "width"},
      {"cover-stem-top",
       "{field} {value} がたて壁高 {member} "
       "以上のため、たて壁の鉛直鉄筋が底版上面かそれより下で終わって描かれます。",
       "{field} {value} is at least the stem height {member}: the vertical stem bars end at or "
       "below the top of the footing"},
      {"cover-front-second",
       "{field} {value} がたて壁厚 {member} 以上のため、前面の水平鉄筋 W4 "
       "がたて壁の背面かその外に描かれます。",
       "{field} {value} is at least the stem thickness {member}: the front horizontal bars W4 "
       "are drawn at the back face of the stem or behind it"},
      {"cover-back-second",
       "{field} {value} がたて壁厚 {member} 以上のため、背面の水平鉄筋 W3 "
       "がたて壁の前面かその外に描かれます。",
       "{field} {value} is at least the stem thickness {member}: the back horizontal bars W3 "
       "are drawn at the front face of the stem or in front of it"},

      // ---- diameters ----
      {"diameter-unknown",
       "D{value} は単位質量表にない径のため、鉄筋質量表と材料表で{mark}の質量が 0 kg になります。",
       "D{value} is not in the unit-mass table: {mark} weighs 0 kg in the mass table and the "
       "material table"},
      {"zone-diameter-unknown",
       "{mark}の区間{zone}は単位質量表にない径 D{value} で描かれます。表では{mark}の鉄筋はすべて "
       "D{first} として扱われます。",
       "zone {zone} of {mark} is drawn as D{value}, a size the unit-mass table does not know; "
       "the tables list every {mark} bar as D{first}"},
      {"zone-diameter-zero",
       "{mark}の区間{zone}は間隔数 {count} に対して径が 0 "
       "のため、断面図でこの区間の鉄筋が描かれません。",
       "zone {zone} of {mark} has {count} but diameter 0: the cross-section leaves its bars "
       "out"},
      {"zone-diameter-ignored",
       "{mark}の区間{zone}の径 D{value} "
       "は単位質量表にありません。図面はこの値を使わず、これらの鉄筋を D{first} として扱います。",
       "zone {zone} of {mark} gives D{value}, a size the unit-mass table does not know; the "
       "drawing does not use it and lists these bars as D{first}"},

      // ---- zones ----
      {"zone-count-none",
       "{mark}の区間数が {value} "
       "のため、底版平面図には{mark}の最初の1本だけが描かれ、区間は描かれません。",
       "{mark} zone count is {value}: the footing plan draws only the first {mark} bar and none "
       "of its zones"},
      {"zone-count-over",
       "{mark}の区間数が {value} ですが、区間は5つまでのため、底版平面図には区間1～5が描かれます。",
       "{mark} zone count is {value}, but a group has five zones: the footing plan draws zones 1 "
       "to 5"},
      {"zone-beyond-count",
       "{mark}の区間{zone}は間隔数が {value} ありますが、区間数 {zones} "
       "を超えるため底版平面図に描かれません。断面図か鉄筋表には含まれます。",
       "zone {zone} of {mark} has {value} but lies beyond the zone count {zones}: the footing "
       "plan leaves it out, while the cross-section or the bar tables still count it"},
      {"zone-above-stem",
       "たて壁の図では{mark}の区間{zone}までで高さ {reach} に達し、たて壁天端 {top} より "
       "{over} 上に出るため、鉄筋がコンクリートの外に描かれます。",
       "in the stem elevation, {mark} bars up to zone {zone} reach a height of {reach}, {over} "
       "above the top of the stem at {top}: bars are drawn above the concrete"},
      {"zone-past-strip",
       "{mark}の区間{zone}までの長さ {reach} が{side}の壁長 {room} を {over} "
       "超えるため、鉄筋が図示範囲の外に描かれます。",
       "{mark} bars up to zone {zone} take {reach}, {over} more than the {side} strip width "
       "{room}: bars are drawn outside the wall strip"},
      {"zone-past-footing",
       "底版平面図では{mark}の区間{zone}までの長さが最初の鉄筋から {reach} "
       "あり、かかと端を {over} 超えるため、鉄筋がコンクリートの外に描かれます。",
       "in the footing plan, {mark} bars up to zone {zone} take {reach} from the first bar, "
       "{over} past the heel end: bars are drawn outside the concrete"},
      {"zone-past-footing.section",
       "断面図では{mark}の区間{zone}までの鉄筋が{from}から {reach} の位置まで描かれ、かかと端（{from}"
       "から {room}）を {over} 超えるため、鉄筋がコンクリートの外に描かれます。{note}",
       "in the cross-section, {mark} bars up to zone {zone} reach {reach} from {from}, {over} "
       "past the heel end at {room}: bars are drawn outside the concrete{note}"},
      {"side.front", "前面側（左）", "front (left)"},
      {"side.back", "背面側（右）", "back (right)"},
      {"from.toe-end", "つま先端", "the toe end"},
      {"from.stem-front", "たて壁前面", "the front face of the stem"},
      {"note.one-more-at-end", "断面図では区間5に間隔数より1本多く鉄筋が描かれます。",
       "; the cross-section draws zone 5 with one bar more than its spacings"},
      {"pitch-not-positive",
       "{mark}の区間{zone}は間隔数 {count} に対してピッチが {value} "
       "のため、鉄筋が重なるか逆向きに描かれます。",
       "zone {zone} of {mark} has {count} at a pitch of {value}: its bars are drawn on top of "
       "each other or backwards"},
      {"count-negative",
       "{mark}の区間{zone}の間隔数が {value} "
       "です。この区間は描かれず、鉄筋表の本数が負になることがあります。",
       "zone {zone} of {mark} has {value} spacings: the drawing leaves the zone out and the bar "
       "tables may count a negative number of bars"},
      {"f1-pitch-no-ties",
       "F1 のピッチ {value} が 125 でも 250 でもないため、かかと側の S2 が描かれず（表でも 0 "
       "本）、つま先側の S3 は長さ 0 で描かれます。",
       "F1 pitch {value} is neither 125 nor 250: the heel ties S2 are left out (0 in the "
       "tables) and the toe ties S3 are drawn with no length"},

      // ---- the layer file ----
      {"layer-undefined",
       "図面で使う画層 {name} が定義されていません。その図形は LAYER "
       "表にない画層を参照し、直前の画層の色と厚さで描かれます。",
       "layer {name}, which the drawing uses, is not defined: its entities name a layer the "
       "LAYER table does not list and are drawn in the colour and thickness of the layer used "
       "before them"},
      {"linetype-unknown",
       "線種コード {value} は 1～5 ではないため、画層 {name} は前の画層の線種（最初の画層なら "
       "CONTINUOUS）で書かれます。",
       "linetype code {value} is not 1 … 5: layer {name} is written with the linetype of the "
       "layer before it (CONTINUOUS for the first)"},
      {"layer-duplicate",
       "画層 {name} が再び定義されています（最初は {first} 行目）。LAYER "
       "表に二度書かれ、図面は最初の定義を使います。",
       "layer {name} is defined again (first on line {first}): the LAYER table lists it twice "
       "and the drawing takes the first definition"},
      {"layer-count-exceeds",
       "画層数が {count}ですが、ファイルには {held} 件しかないため、LAYER 表に名前のない画層が "
       "{extra}書かれます。",
       "the count announces {count} but the file holds {held}: the LAYER table gets {extra} "
       "without a name"},
      {"layer-count-short", "この画層は読まれません。{line} 行目の画層数は {count}です。",
       "this layer is not read: the count on line {line} announces only {count}"},
      {"layer-count-short.missing",
       "{line} 行目の画層数が {count}のため、この画層から後は読まれず、図面で使う画層 {names} "
       "が見つかりません。",
       "this layer and those after it are not read, as the count on line {line} announces only "
       "{count}: the drawing finds no layer {names}"},
      {"layer-read-stopped",
       "画層ファイルの読み取りがここで止まります（{reason}）。{count} 件中 {which}"
       "の画層は空か誤った値で書かれます。",
       "reading of the layer file stops here ({reason}); of the {count} announced, {which} "
       "written blank or wrong"},
      {"layer-read-stopped.missing",
       "画層ファイルの読み取りがここで止まります（{reason}）。{count} 件中 {which}"
       "の画層は空か誤った値で書かれ、図面で使う画層 {names} が見つかりません。",
       "reading of the layer file stops here ({reason}); of the {count} announced, {which} "
       "written blank or wrong, and the drawing finds no layer {names}"},
      {"layer-count-unread",
       "画層ファイルの先頭に画層数がありません（{reason}）。LAYER 表は空になります。",
       "the layer file does not start with the number of layers ({reason}): the LAYER table is "
       "empty"},
      {"layer-count-unread.missing",
       "画層ファイルの先頭に画層数がありません（{reason}）。LAYER 表は空になり、図面で使う画層 "
       "{names} が見つかりません。",
       "the layer file does not start with the number of layers ({reason}): the LAYER table is "
       "empty and the drawing finds no layer {names}"},
      {"layer-colour-range",
       "色番号 {value} は 1～255 ではないため、画層 {name} "
       "の色が定まりません（負の値では非表示になります）。",
       "colour {value} is not a colour number 1 … 255: layer {name} has no fixed colour in CAD, "
       "and a negative colour turns it off"},
      {"layer-thickness-bound",
       "画層 {name} の厚さが {value} で、入力値の制限（-{bound}～{bound}）を超えるため、図面は描かれません。",
       "the thickness of layer {name} is {value}, outside -{bound} … {bound}: twall refuses "
       "the design and draws nothing"},
      {"layer-name-control",
       "画層名 {name} に制御文字（{char}）が含まれています。そのまま DXF に書かれ、CAD "
       "によっては読めないか表示が乱れます。",
       "layer name {name} holds a control character ({char}): it goes into the DXF as it "
       "stands, and some CAD systems will not read it or show it garbled"},
      {"which.layer", "{from} 件目", "layer {from} is"},
      {"which.layers", "{from}～{to} 件目", "layers {from} to {to} are"},

      // ---- numbers of things ----
      {"noun.spacings.one", "{n}", "{n} spacing"},
      {"noun.spacings.many", "{n}", "{n} spacings"},
      {"noun.layers.one", "{n} 件", "{n} layer"},
      {"noun.layers.many", "{n} 件", "{n} layers"},
      {"noun.more-layers.one", "{n} 件", "{n} more layer"},
      {"noun.more-layers.many", "{n} 件", "{n} more layers"},

      // ---- the values of the design file, by meaning ----
      {"field.toeLength", "つま先長", "toe length"},
      {"field.stemThickness", "たて壁厚", "stem thickness"},
      {"field.heelLength", "かかと長", "heel length"},
      {"field.stemHeight", "たて壁高", "stem height"},
      {"field.footingThickness", "底版厚", "footing thickness"},
      {"field.wallLengthLeft", "壁長（前面側・左）", "front (left) strip width"},
      {"field.wallLengthRight", "壁長（背面側・右）", "back (right) strip width"},
      {"field.footingBottomCover", "底版下面かぶり", "footing bottom cover"},
      {"field.footingTopCover", "底版上面かぶり", "footing top cover"},
      {"field.stemFrontCover", "たて壁前面かぶり", "stem front cover"},
      {"field.stemBackCover", "たて壁背面かぶり", "stem back cover"},
      {"field.toeEndCover", "前面側第2かぶり", "front second cover"},
      {"field.heelEndCover", "背面側第2かぶり", "back second cover"},
      {"field.stemTopCover", "たて壁天端かぶり", "stem top cover"},
      {"field.zoneCount", "{mark}の区間数", "{mark} zone count"},
      {"field.diameter", "{mark}の径（区間{zone}）", "{mark} diameter of zone {zone}"},
      {"field.pitch", "{mark}のピッチ（区間{zone}）", "{mark} pitch of zone {zone}"},
      {"field.count", "{mark}の間隔数（区間{zone}）", "{mark} spacing count of zone {zone}"},
      {"field.s1Diameter", "S1の径", "S1 diameter"},
      {"field.s2Diameter", "S2・S3の径", "S2 and S3 diameter"},
      {"field.s1Count", "S1の本数", "S1 count"},
      {"field.lastSpare", "予備の値", "spare value"},

      // ---- lists of values, shortened ----
      {"fields.header", "すべての寸法とかぶり", "all dimensions and covers"},
      {"fields.covers", "すべてのかぶり", "all covers"},
      {"fields.all", "{mark}の{kind}", "{mark} {kind}"},
      {"fields.zones", "{mark}の{kind}（区間{from}～{to}）", "{mark} {kind} of zones {from} to {to}"},
      {"fields.group", "{mark}のすべて", "all of {mark}"},
      {"fields.groups", "{from}～{to}のすべて", "all of {from} to {to}"},
      {"fields.ties", "タイ筋の行", "the tie line"},
      {"kind.diameters", "径", "diameters"},
      {"kind.pitches", "ピッチ", "pitches"},
      {"kind.counts", "間隔数", "spacing counts"},
      {"list.separator", "、", ", "},
  };
  // The vector is a const local static, so its construction is guarded when several threads make
  // the first call, and its rows neither move nor change afterwards: a reference or pointer to a
  // row stays good until static objects are destroyed at exit. Returning a vector built anew in
  // each call would lose that. The rows are grouped by subject, not sorted by key
  // ("reading-stopped" stands before "reading-out-of-step"), so a binary search over the table as
  // returned would miss keys.
  return table;
}

}  // namespace twall
