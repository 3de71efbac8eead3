/*
 * Checks the rules of the score table on plain values, with no game running: where a score lands,
 * which entry falls out, what the JSON looks like and which recording paths are accepted. The
 * tests share nothing but two small helpers, so they can run in any order. Within the first test
 * the order matters, since each step relies on the table the step before it left.
 */
#include "game/score_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using game::ScoreEntry;
using game::ScoreTable;

// The date and recording are fixed, so entries with equal scores can be told apart only by their
// initials.
ScoreEntry entry(double score, const std::string& initials = "AAA") {
  return {initials, score, "2026-01-02", ""};
}

std::vector<double> scores(const ScoreTable& t) {
  std::vector<double> out;
  for (const auto& e : t) out.push_back(e.score);
  return out;
}

TEST(ScoreTable, KeepsTheTenBestInOrderAndAnEarlierEqualScoreAbove) {
  ScoreTable table;
  // insertEntry writes the index it gave the entry here and returns the entries it pushed out.
  size_t place = 0;
  // Fills up: each game goes to its place, best first.
  for (double s : {300, 100, 500, 200, 400, 700, 600, 900, 800, 1000})
    EXPECT_TRUE(game::insertEntry(table, entry(s), place).empty());
  EXPECT_EQ(scores(table),
            (std::vector<double>{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100}));

  // Full: a game equal to the last does not enter; one above it pushes the last out.
  EXPECT_FALSE(game::placeInTable(table, 100));
  auto gone = game::insertEntry(table, entry(450, "NEW"), place);
  // 450 stands below the six scores from 1000 down to 500, so its index, counted from 0, is 6.
  EXPECT_EQ(place, 6u);
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].score, 100);
  EXPECT_EQ(table.size(), game::kScoreTableSize);

  // A tie goes below the entry that was there first.
  game::insertEntry(table, entry(900, "TIE"), place);
  EXPECT_EQ(place, 2u);
  EXPECT_EQ(table[1].initials, "AAA");
  EXPECT_EQ(table[2].initials, "TIE");

  // Nothing scored, or not a number: never in the table, even an empty one.
  EXPECT_FALSE(game::placeInTable({}, 0));
  EXPECT_FALSE(game::placeInTable({}, -5));
  EXPECT_FALSE(game::placeInTable({}, std::nan("")));
  EXPECT_EQ(game::placeInTable({}, 20), 0u);
}

TEST(ScoreTable, ReadsBackWhatItWritesAndSortsAHandEditedOrder) {
  ScoreTable table{{"ABC", 1500, "2026-01-02", "recordings/game-1.qrec"},
                   {"XYZ", 20.5, "2025-12-31", ""}};
  auto json = game::scoreTableJson(table);
  // The text is compared whole. The keys come in alphabetical order because nlohmann::json sorts
  // them, and a whole score is written as 1500, without a decimal point.
  EXPECT_EQ(
      json.dump(),
      R"({"scores":[{"date":"2026-01-02","initials":"ABC","recording":"recordings/game-1.qrec","score":1500},)"
      R"({"date":"2025-12-31","initials":"XYZ","recording":"","score":20.5}]})");
  // A refused table would not equal this one, so the check also shows that the text was accepted.
  EXPECT_EQ(game::scoreTableFrom(json), table);

  auto reversed = nlohmann::json::parse(
      R"({"scores":[{"initials":"LOW","score":5,"date":"2026-01-01","recording":""},
                    {"initials":"TOP","score":50,"date":"2026-01-01","recording":""}]})");
  auto read = game::scoreTableFrom(reversed);
  ASSERT_TRUE(read);
  EXPECT_EQ((*read)[0].initials, "TOP");
  // An empty list is a valid table, not a refusal.
  EXPECT_EQ(game::scoreTableFrom(nlohmann::json::parse(R"({"scores":[]})")), ScoreTable{});
}

// Files that are not a table of scores: the game keeps them aside and starts an empty table.
TEST(ScoreTable, RefusesFilesOfAnyOtherShape) {
  const char* good = R"({"initials":"ABC","score":10,"date":"2026-01-02","recording":""})";
  // Each of the eleven entries is good by itself, so only their number, one above the limit of
  // ten, can get them refused.
  const std::string eleven = [&] {
    std::string list;
    for (int i = 0; i < 11; ++i) list += std::string(i ? "," : "") + good;
    return R"({"scores":[)" + list + "]}";
  }();
  // Each text must be well-formed JSON, because parse throws on anything else before the table's
  // own check is reached.
  const std::string cases[] = {
      R"([])",
      R"({})",
      R"({"scores":{}})",
      R"({"scores":[1]})",
      R"({"scores":[{"initials":"ABC","score":10,"date":"2026-01-02"}]})",
      R"({"scores":[{"initials":"ab","score":10,"date":"2026-01-02","recording":""}]})",
      R"({"scores":[{"initials":"AB1","score":10,"date":"2026-01-02","recording":""}]})",
      R"({"scores":[{"initials":"ABC","score":"10","date":"2026-01-02","recording":""}]})",
      R"({"scores":[{"initials":"ABC","score":0,"date":"2026-01-02","recording":""}]})",
      R"({"scores":[{"initials":"ABC","score":10,"date":"2026-13-02","recording":""}]})",
      R"({"scores":[{"initials":"ABC","score":10,"date":"yesterday","recording":""}]})",
      R"({"scores":[{"initials":"ABC","score":10,"date":"2026-01-02","recording":"/etc/passwd"}]})",
      R"({"scores":[{"initials":"ABC","score":10,"date":"2026-01-02","recording":"../x.qrec"}]})",
      eleven,
  };
  for (const auto& text : cases) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(game::scoreTableFrom(nlohmann::json::parse(text)));
  }
}

// Accepted paths are relative, with plain names between single slashes. Five parts, as in
// a/b/c/d/e, are already too deep, and a dot part is refused even where it would not leave the
// folder, as in a/./x.
TEST(ScoreTable, RecordingPathsStayInsideTheDataFolder) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {
      {"game.qrec", true},
      {"recordings/2026-01-02-1.qrec", true},
      {"", false},
      {"/tmp/x", false},
      {"..", false},
      {"a/../../x", false},
      {"a/./x", false},
      {"a//x", false},
      {"a/", false},
      {"a\\..\\x", false},
      {"name with space", false},
      {"a/b/c/d/e", false},
      {"caf\xc3\xa9.qrec", false},
      {"x\n.qrec", false},
  };
  for (const auto& c : cases) EXPECT_EQ(game::safeRecordingPath(c.path), c.safe) << c.path;
}

}  // namespace
