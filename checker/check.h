#pragma once

// checker/: twall check. Reads the two input files with the drawing's own readers,
// runs the drawing pass into buffers that count and keep nothing, and says
// what the drawing will get wrong. The checks produce findings as data; one
// printer turns them into compiler-style lines or JSON, in Japanese or
// English, from one table of message texts.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/message_keys.h"
#include "design/rebar_rules.h"
#include "output/output_buffer.h"

namespace twall {

enum class InputFile { Design, Layers };  // tempoT.dat, GasouT.dat
// What a line of the checker's output asks of the engineer: an error is a
// fault the drawing or the tables show wrongly or contradict; a warning is
// something the drawing does by its own rule, to accept or avoid; "fixed"
// and "not fixed" tell what `check --fix` changed in a file or left alone.
// A part is a piece of text that goes into other messages.
enum class Severity { Error, Warning, Fixed, NotFixed, Part };
enum class Language { Japanese, English };

// One value of a finding's message. A text stands as it is (a number as
// the file writes it, a layer name); the other kinds are put into words in
// the printer's language.
struct MessageValue {
  enum class Kind {
    Text,       // text as it stands
    Message,    // key: another message, filled from the same values
    Field,      // fields[0]: one design value, named by its meaning
    Fields,     // design values, named by meaning in as few words as the list allows
    Character,  // text holds the bytes of one character of a file, "" at its end
    Quantity,   // text is a number as written, counting what the message "key" names
  };
  Kind kind = Kind::Text;
  std::string text;
  std::vector<int> fields;  // design values numbered in file order, from 0
  // Of a message, the message; of a quantity, its noun: the key of its
  // text for a quantity of one or for any other, each with "{n}".
  MessageKey key = MessageKey::NoteNone;

  static MessageValue plain(std::string text) { return {Kind::Text, std::move(text), {}}; }
  static MessageValue message(MessageKey key) { return {Kind::Message, {}, {}, key}; }
  static MessageValue field(int index) { return {Kind::Field, {}, {index}}; }
  static MessageValue fieldList(std::vector<int> indices) {
    return {Kind::Fields, {}, std::move(indices)};
  }
  static MessageValue character(std::string bytes) {
    return {Kind::Character, std::move(bytes), {}};
  }
  // "one" is the noun's key for a quantity of one, "many" for any other.
  static MessageValue quantity(std::string number, MessageKey one, MessageKey many,
                               bool isOne) {
    return {Kind::Quantity, std::move(number), {}, isOne ? one : many};
  }
};

using MessageValues = std::vector<std::pair<std::string, MessageValue>>;

struct Finding {
  InputFile file = InputFile::Design;
  int line = 0;    // physical line from 1; 0 when the finding is about the whole file
  int column = 0;  // byte column from 1 of the number, or of the character where reading stopped
  Severity severity = Severity::Error;  // that of its message's row
  std::string code;  // stable, for tools: "zone-past-strip"
  MessageKey key = MessageKey::NoteNone;  // the message in the table of texts
  MessageValues values;
  std::vector<std::string> fields;  // the design values concerned: "f3.pitch[2]"
};

struct CheckOptions {
  // The bound on each output file, as the bare run has it; tests lower it.
  std::uint64_t outputLimit = kOutputLimit;
  // The scale the sheet is drawn at, and with it the limits of the wall.
  SheetScale scale = SheetScale::OneTo50;
};

// Every finding on the two files' bytes, in the order of the files and of
// the places in them (findings about a whole file first).
std::vector<Finding> checkInputs(std::string_view designText, std::string_view layersText,
                                 const CheckOptions& options = {});

// The sentence of a finding, without file, place or severity.
std::string findingText(const Finding& finding, Language language);

// One finding a line, "tempoT.dat:7:12: error: ..." or "GasouT.dat: warning: ...",
// each ended with LF; the paths are printed as given.
std::string findingsText(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language);

// The same findings as a JSON list, one object each:
//   {"file": "tempoT.dat", "line": 7, "column": 12, "severity": "error",
//    "code": "zone-past-strip", "text": "...", "fields": ["f3.count[1]", ...]}
// "line" and "column" are null for a finding about a whole file.
std::string findingsJson(const std::vector<Finding>& findings, const std::string& designPath,
                         const std::string& layersPath, Language language);

// For the browser editor: findingsJson over the two files' bytes, with the
// file names "tempoT.dat" and "GasouT.dat"; lang "en" for English, anything
// else for Japanese.
std::string checkFindingsJson(std::string_view designText, std::string_view layersText,
                              const std::string& lang, SheetScale scale = SheetScale::OneTo50);

// For the browser editor: the design as the reader read it.
//   {"fields": [
//      {"name": "toeLength", "line": 1, "position": 1, "integer": false,
//       "read": true, "value": 600, "offset": 0, "length": 3,
//       "at": {"line": 1, "column": 1}},
//      {"name": "heelLength", "line": 1, "position": 3, "integer": false,
//       "read": false, "value": 0, "reason": "line-short"},
//      ...],                                   (all 194 values in file order)
//    "stop": {"offset": 12, "line": 1, "column": 13, "character": " ",
//             "reason": "blank-before-comma", "cause": "blank-before-comma",
//             "field": "stemThickness"} or null,
//    "end": 1234}
// "line" and "position" of a field are its place in the 50-line layout;
// "at" is where its number stands in the file (physical line, byte column).
// "reason" of a field not read: "line-short" (its line ended before it),
// "stopped" (reading stopped before it); a field read after reading lost
// its place has "read": true and "reason": "out-of-step". "stop" is where
// reading stopped or lost its place ("character" "" at the end of the
// file; "reason" as the codes reason.* of the message table without the
// prefix; "cause" the code of the finding that tells it: the slip of
// typing, the line missing or exchanged, or "reading-stopped"), null when
// the file was read to its last value. "end" is the
// offset just past the last value read.
std::string designReadingJson(std::string_view designText);

// The one table of message definitions: every key once, in the order of
// the keys, with its printed text, the severity of a finding that carries
// it, and its texts in both languages, "{name}" where a value goes.
struct MessageText {
  MessageKey id;
  const char* key;  // as printed: "reading-stopped"
  Severity severity;
  const char* ja;
  const char* en;
};
const std::vector<MessageText>& checkMessages();

// The row of a key, and its printed text.
const MessageText& messageRow(MessageKey key);
const char* keyText(MessageKey key);

// The severity of a message's row; of a key by its printed text, Part for
// one the table lacks.
Severity messageSeverity(MessageKey key);
Severity messageSeverity(std::string_view key);

// The language of a --lang value: "en" for English, anything else for
// Japanese.
Language languageOf(const std::string& lang);

// Whether the findings call for status 1: an error, or under "strict" any
// warning.
bool findingsFail(const std::vector<Finding>& findings, bool strict);

}  // namespace twall
