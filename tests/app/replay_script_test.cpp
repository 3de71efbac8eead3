/*
 * Checks how a replay script's JSON becomes a list of timed input, snapshots and screenshots, and
 * how a bad one is turned down. Most cases hand text straight to parseScriptText, with "s.json"
 * serving only as the name in messages, and compare either the whole error or the parsed fields.
 * The rest run the command itself on files and options, where a refusal means status 2 and a
 * message on stderr that begins with "quarrox: ". The messages are compared word for word in
 * nearly all of these, so rewording one in the parser means changing it here too.
 */
#include "app/replay_script.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/printable_text.h"
#include "replay_test_support.h"

using app::parseScriptText;

namespace {

// One row of the error table: the script's text and the full message expected for it. Both point
// at string literals, which live as long as the program, so the rows can be copied freely.
struct BadScript {
  const char* text;
  const char* message;
};

// Shown in test listings: the expected message, not the struct's bytes.
void PrintTo(const BadScript& b, std::ostream* os) { *os << b.message; }

// Adds nothing of its own to the fixture; the row under test comes from GetParam().
class ReplayScriptErrors : public testing::TestWithParam<BadScript> {};

// Runs once for each row of the table. A refused script must leave `script` empty as well as set
// the error, since callers test `script` to tell the two outcomes apart.
TEST_P(ReplayScriptErrors, NameTheFileTheFieldAndTheIndex) {
  auto r = parseScriptText(GetParam().text, "s.json");
  EXPECT_FALSE(r.script);
  EXPECT_EQ(r.error, GetParam().message);
}

// Paths count array entries from 0, while JSON positions count lines and columns from 1. In the
// first row the second line is a space, "input", a colon, a space, then [1}, which puts the stray
// brace at column 13. For a number out of range the column is where the number starts: 11 for
// 1e999, 18 for -1e400. The row with a line break inside its key also lacks "until", yet expects
// "unknown field", so unknown keys are reported before missing ones.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplayScriptErrors,
    testing::Values(
        BadScript{"{\"until\": 10,\n \"input\": [1}",
                  "s.json: not valid JSON at line 2, column 13"},
        BadScript{"[1, 2]", "s.json: the script must be a JSON object"},
        BadScript{"{}", "s.json: until: missing"},
        BadScript{"{\"until\": \"soon\"}", "s.json: until: must be a number"},
        BadScript{"{\"until\": -5}", "s.json: until: must be 0 or more"},
        BadScript{"{\"until\": 10, \"clock\": 1.5}", "s.json: clock: must be a whole number"},
        BadScript{"{\"until\": 10, \"snapshot\": [1]}", "s.json: snapshot: unknown field"},
        BadScript{"{\"until\": 10, \"screen\": [1280]}", "s.json: screen: must be [width, height]"},
        BadScript{"{\"until\": 10, \"screen\": [1280, 99999]}",
                  "s.json: screen[1]: must be from 120 to 4096"},
        BadScript{"{\"until\": 10, \"input\": {}}", "s.json: input: must be an array"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"alert\": 1}, 7]}",
                  "s.json: input[1]: must be an object"},
        BadScript{"{\"until\": 10, \"input\": [{\"touch\": \"began\", \"id\": 1, \"x\": 0, "
                  "\"y\": 0}]}",
                  "s.json: input[0].t: missing"},
        BadScript{
            "{\"until\": 10, \"input\": [{\"t\": 1, \"id\": 1}]}",
            "s.json: input[0]: needs \"touch\", \"alert\", \"key\", \"pad\", \"app\" or \"text\""},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"touch\": \"ended\", \"alert\": 1}]}",
                  "s.json: input[0]: has both \"touch\" and \"alert\""},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"alert\": 0}, {\"t\": 2, \"touch\": "
                  "\"down\", \"id\": 1, \"x\": 0, \"y\": 0}]}",
                  "s.json: input[1].touch: must be one of began, moved, ended, cancelled"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"touch\": \"began\", \"id\": 1, "
                  "\"x\": 5}]}",
                  "s.json: input[0].y: missing"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"touch\": \"began\", \"id\": 1.5, "
                  "\"x\": 5, \"y\": 5}]}",
                  "s.json: input[0].id: must be a whole number"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"touch\": \"began\", \"id\": 1, "
                  "\"x\": \"5\", \"y\": 5}]}",
                  "s.json: input[0].x: must be a number"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"alert\": 1, \"x\": 3}]}",
                  "s.json: input[0].x: unknown field"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"alert\": -1}]}",
                  "s.json: input[0].alert: must be a button number (1, 2, ...) or 0"},
        BadScript{
            "{\"until\": 10, \"input\": [{\"t\": 5, \"alert\": 0}, {\"t\": 4, \"alert\": 0}]}",
            "s.json: input[1].t: earlier than input[0]"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 11, \"alert\": 0}]}",
                  "s.json: input[0].t: after until"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"key\": \"qq\", \"down\": true}]}",
                  "s.json: input[0].key: must name a key, as left, up, space, return, escape, f, "
                  "z or left shift"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"key\": \"up\"}]}",
                  "s.json: input[0].down: missing"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"key\": \"up\", \"down\": 1}]}",
                  "s.json: input[0].down: must be true or false"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"key\": \"up\", \"pad\": \"a\"}]}",
                  "s.json: input[0]: has both \"key\" and \"pad\""},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"pad\": \"plug\"}]}",
                  "s.json: input[0].pad: must be one of connect, disconnect, axis, button"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"pad\": \"connect\", \"down\": "
                  "true}]}",
                  "s.json: input[0].down: unknown field"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"pad\": \"axis\", \"axis\": "
                  "\"leftz\", \"value\": 0}]}",
                  "s.json: input[0].axis: must be leftx or lefty"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"pad\": \"axis\", \"axis\": "
                  "\"leftx\", \"value\": 1.5}]}",
                  "s.json: input[0].value: must be from -1 to 1"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"pad\": \"button\", \"button\": "
                  "\"z\", \"down\": true}]}",
                  "s.json: input[0].button: must be one of a, b, x, y, start, back, dpleft, "
                  "dpright, dpup, dpdown, leftshoulder, rightshoulder, lefttrigger, righttrigger, "
                  "leftstick, rightstick"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"app\": \"minimised\"}]}",
                  "s.json: input[0].app: must be one of focusLost, focusGained, hidden, shown, "
                  "background, foreground, clockGap"},
        BadScript{"{\"until\": 10, \"snapshots\": [1, \"2\"]}",
                  "s.json: snapshots[1]: must be a number"},
        BadScript{"{\"until\": 10, \"snapshots\": [3, 12]}", "s.json: snapshots[1]: after until"},
        BadScript{"{\"until\": 10, \"screenshots\": [{\"t\": 1}]}",
                  "s.json: screenshots[0].file: missing"},
        BadScript{"{\"until\": 10, \"screenshots\": [{\"t\": 1, \"file\": \"\"}]}",
                  "s.json: screenshots[0].file: must be a file name"},
        // Numbers past what a double holds, in any field, and past what a count holds.
        BadScript{"{\"until\": 1e999}", "s.json: a number out of range at line 1, column 11"},
        BadScript{"{\"until\": 10,\n \"input\": [{\"t\": -1e400, \"alert\": 0}]}",
                  "s.json: a number out of range at line 2, column 18"},
        BadScript{"{\"until\": 10, \"clock\": 18446744073709551615}",
                  "s.json: clock: is too large"},
        // Keys are quoted on one line, escaped and cut.
        BadScript{"{\"u\\ntil\": 11}", "s.json: u\\ntil: unknown field"},
        BadScript{"{\"until\": 10, \"x\\u001b[2J\\rquarrox: fine\": 1}",
                  "s.json: x\\x1b[2J\\rquarrox: fine: unknown field"},
        BadScript{"{\"until\": 10, \"input\": [{\"t\": 1, \"alert\": 0, \"\\u00e9\\u0085\": 1}]}",
                  "s.json: input[0].\u00e9\\xc2\\x85: unknown field"},
        BadScript{"[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]",
                  "s.json: nested deeper than 16 levels"}));

TEST(ReplayScript, ALongUnknownKeyIsCut) {
  // The key is 5000 bytes long, but the message may quote only the first kQuotedTextBytes of it,
  // followed by three dots.
  auto r = parseScriptText("{\"until\": 10, \"" + std::string(5000, 'k') + "\": 1}", "s.json");
  EXPECT_FALSE(r.script);
  EXPECT_EQ(r.error,
            "s.json: " + std::string(engine::kQuotedTextBytes, 'k') + "...: unknown field");
}

TEST(ReplayScript, ReadsEveryFieldAndTakesTheDefaults) {
  // One entry of each kind of input, with a // comment inside the JSON, which the parser must
  // accept. "clock" and "screen" are left out so that the script relies on their defaults.
  auto r = parseScriptText(R"({
      "until": 60000,            // comments as in the annotated example
      "input": [
        {"t": 2500, "touch": "began", "id": 1, "x": 235, "y": 260},
        {"t": 2550.5, "touch": "cancelled", "id": 1, "x": 235.25, "y": 260},
        {"t": 9000, "alert": 2},
        {"t": 9001, "key": "space", "down": true},
        {"t": 9002, "pad": "connect"},
        {"t": 9003, "pad": "axis", "axis": "leftx", "value": -0.5},
        {"t": 9004, "pad": "button", "button": "righttrigger", "down": false},
        {"t": 9005, "app": "background"}
      ],
      "snapshots": [2001, 1999],
      "screenshots": [{"t": 2001, "file": "menu.png"}]})",
                           "s.json");
  ASSERT_TRUE(r.script) << r.error;
  const auto& s = *r.script;
  // The script names no clock, so this is the default. Replays that leave it out depend on the
  // value staying the same.
  EXPECT_EQ(s.clock, 1767225600);
  EXPECT_EQ(s.until, 60000);
  // An assertion that ends the test, because the lines below index up to input[7].
  ASSERT_EQ(s.input.size(), 8u);
  EXPECT_EQ(s.input[1].phase, engine::TouchPhase::Cancelled);
  // Times and places may have fractions. 2550.5, 235.25 and -0.5 are exact in binary, so they can
  // be compared without a tolerance.
  EXPECT_EQ(s.input[1].t, 2550.5);
  EXPECT_EQ(s.input[1].x, 235.25);
  using Kind = app::ScriptInput::Kind;
  EXPECT_EQ(s.input[2].kind, Kind::Alert);
  EXPECT_EQ(s.input[2].alert, 2);
  EXPECT_EQ(s.input[3].kind, Kind::Key);
  EXPECT_EQ(s.input[3].key, engine::Key::Space);
  EXPECT_TRUE(s.input[3].down);
  // A pad entry is told apart by its action: "connect" and "disconnect" stand alone, "axis" brings
  // a value and "button" brings a down state.
  EXPECT_EQ(s.input[4].pad, app::ScriptInput::PadAction::Connect);
  EXPECT_EQ(s.input[5].pad, app::ScriptInput::PadAction::Axis);
  EXPECT_EQ(s.input[5].value, -0.5);
  // The triggers are read as buttons with a down state, not as axes with a value.
  EXPECT_EQ(s.input[6].button, engine::PadButton::RightTrigger);
  EXPECT_FALSE(s.input[6].down);
  EXPECT_EQ(s.input[7].kind, Kind::App);
  EXPECT_EQ(s.input[7].app, engine::AppEvent::Background);
  // Snapshots may be listed in any order and come back sorted: 2001, 1999 becomes 1999, 2001.
  // Input is stricter, as an entry earlier than the one before it is an error.
  EXPECT_EQ(s.snapshots, (std::vector<double>{1999, 2001}));
  ASSERT_EQ(s.screenshots.size(), 1u);
  EXPECT_EQ(s.screenshots[0].file, "menu.png");
}

TEST(ReplayScript, ABadScriptStopsTheCommandWithOneLineAndStatusTwo) {
  replay_test::TempFolder dir;
  std::string script = dir.file("bad.json"), trace = dir.file("out.jsonl");
  // Valid JSON with one wrong type: "y" is text where a number belongs, so the refusal comes from
  // the field checks and not from the JSON parser.
  replay_test::writeFile(script, R"({"until": 100, "input": [{"t": 5, "touch": "began",
      "id": 1, "x": 10, "y": "ten"}]})");
  testing::internal::CaptureStderr();
  int status = replay_test::runQuarrox({"--replay", script, "--trace", trace});
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  // Here the name in front of the field is the full path given on the command line, and the line
  // end is part of the comparison, so nothing may follow the message.
  EXPECT_EQ(err, "quarrox: " + script + ": input[0].y: must be a number\n");
  EXPECT_FALSE(std::filesystem::exists(trace));  // nothing ran

  // GetCapturedStderr ended the first capture, so the second run needs one of its own.
  testing::internal::CaptureStderr();
  status = replay_test::runQuarrox({"--replay", dir.file("missing.json")});
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  // The last part is the system's own text for a file that does not exist, so this expects the
  // usual English wording.
  EXPECT_EQ(err, "quarrox: " + dir.file("missing.json") +
                     ": cannot be read: No such file or directory\n");
}

// A script past the cap is refused before it is parsed: one with a size is not read at all,
// and a device without one (here /dev/zero, which never ends) is read only up to the cap.
TEST(ReplayScript, AScriptPastTheSizeCapIsRefusedWithOneLineAndStatusTwo) {
  replay_test::TempFolder dir;
  std::string huge = dir.file("huge.json");
  replay_test::writeFile(huge, "");
  // One byte past the cap is the smallest size that must be refused. The file is created empty
  // first because resize_file works only on a file that exists.
  std::filesystem::resize_file(huge, app::kMaxScriptBytes + 1);  // sparse: costs no disk
  for (const std::string& path : {huge, std::string("/dev/zero")}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    int status = replay_test::runQuarrox({"--replay", path});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 2);
    // The limit is spelled out in the message, so a change to kMaxScriptBytes has to be matched
    // here.
    EXPECT_EQ(err, "quarrox: " + path + ": larger than 64 MiB; not a script\n");
  }
}

// In order: no options at all, an option without its value, a seed that is not a number, a soak
// without its length, a soak of zero minutes, two modes at once, and an unknown option.
TEST(HeadlessCommandLine, BadOptionsGiveStatusTwo) {
  for (std::vector<std::string> args : {std::vector<std::string>{},
                                        {"--replay"},
                                        {"--soak", "x", "--minutes", "1"},
                                        {"--soak", "1"},
                                        {"--soak", "1", "--minutes", "0"},
                                        {"--replay", "a", "--soak", "1"},
                                        {"--bogus"}}) {
    // Captured anew for each set of options, so that a message left by one cannot satisfy the
    // check of the next.
    testing::internal::CaptureStderr();
    EXPECT_EQ(replay_test::runQuarrox(args), 2);
    std::string err = testing::internal::GetCapturedStderr();
    // rfind with position 0 can match only at the very start, so this tests the prefix: 0 when the
    // message begins with it, npos otherwise. The rest of the wording is left open.
    EXPECT_EQ(err.rfind("quarrox: ", 0), 0u) << err;
  }
}

}  // namespace

// Covers key names that are more than one word or have a second spelling, and the vertical half of
// the stick. Five entries share t = 1, which is allowed: only a time earlier than the previous
// entry's is an error.
TEST(ReplayScript, TakesKeysByTheirScancodeNamesAndTheStickUpAndDown) {
  auto r = parseScriptText(R"({"until": 10, "input": [
        {"t": 1, "key": "f", "down": true},
        {"t": 1, "key": "z", "down": true},
        {"t": 1, "key": "left shift", "down": true},
        {"t": 1, "key": "enter", "down": true},
        {"t": 1, "key": "keypad enter", "down": true},
        {"t": 2, "pad": "axis", "axis": "lefty", "value": 1},
        {"t": 3, "pad": "button", "button": "dpup", "down": true}]})",
                           "s.json");
  // Ends the test on a refusal, since the next line reads through `script`.
  ASSERT_TRUE(r.script) << r.error;
  const auto& in = r.script->input;
  EXPECT_EQ(static_cast<int>(in[0].key), 9);   // F's place on a US keyboard
  EXPECT_EQ(static_cast<int>(in[1].key), 29);  // Z's, which is W on a German one
  EXPECT_EQ(in[2].key, engine::Key::LeftShift);
  // "enter" is a second name for the key that the error message lists as "return"; the keypad's
  // Enter stays a key of its own.
  EXPECT_EQ(in[3].key, engine::Key::Return);
  EXPECT_EQ(in[4].key, engine::Key::KeypadEnter);
  // "lefty" sets the vertical flag, which is how an entry tells the stick's two axes apart.
  EXPECT_TRUE(in[5].vertical);
  EXPECT_EQ(in[6].button, engine::PadButton::DpUp);
}
