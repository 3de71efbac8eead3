/*
 * Lets a test write a script, run the program inside the test process and search the trace it
 * leaves. A trace file holds one JSON value per line, which readTrace parses in file order.
 * nodesWith and callsNamed then search a single such line, and return copies that stay valid after
 * it is gone.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/headless.h"
#include "support/temp_folder.h"

namespace replay_test {

// A fresh folder for one test, removed afterwards.
using test_support::TempFolder;

inline void writeFile(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// A file that can't be opened gives an empty string, not an error.
inline std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Runs `quarrox --headless ...` in this process with the test assets.
inline int runQuarrox(std::vector<std::string> args) {
  args.insert(args.begin(), {"quarrox", "--headless"});
  args.insert(args.end(), {"--assets", QUARROX_TEST_ASSETS});
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must be complete by now and stay
  // unchanged until runHeadless returns.
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  return runHeadless(static_cast<int>(args.size()), argv.data());
}

inline std::vector<nlohmann::json> readTrace(const std::string& path) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(path);
  // A line that isn't valid JSON, even a blank one, throws here and fails the test.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// Every node of a trace line's stage, parents before their children.
inline void flatten(const nlohmann::json& node, std::vector<nlohmann::json>& out) {
  out.push_back(node);
  if (node.contains("children"))
    for (auto& c : node["children"]) flatten(c, out);
}

// Matches text values only: a field holding the number 3 is not equal to the string "3".
inline std::vector<nlohmann::json> nodesWith(const nlohmann::json& line, const std::string& key,
                                             const std::string& value) {
  std::vector<nlohmann::json> all, found;
  flatten(line["stage"], all);
  for (auto& n : all)
    if (n.contains(key) && n[key] == value) found.push_back(n);
  return found;
}

inline std::vector<nlohmann::json> callsNamed(const nlohmann::json& line, const std::string& name) {
  std::vector<nlohmann::json> found;
  for (auto& c : line["calls"])
    if (c["call"] == name) found.push_back(c);
  return found;
}

}  // namespace replay_test
