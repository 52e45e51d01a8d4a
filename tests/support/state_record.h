// The state record as the game writes it, read without the game's own code:
// where its fields lie, and whether the header, the length and every
// checksum hold. Shared by the tests of the writer and of the real binary.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

// Field numbers of the record; field 0 is the header.
const int kRecordFields = 10533;
const int kSettingsCheck = 202, kNameStart = 203, kUserField = 219, kNameCheck = 220, kScoresStart = 221;
// Scores lie in blocks of 32, each followed by its checksum.
inline int ScoreField(int m) { return kScoresStart + m + m / 32; }
inline int BlockCheckField(int block) { return kScoresStart + 33 * block + 32; }

// The text between bars, and after the last one: a whole record, which ends
// with a bar, splits into one more field than it has, the last one empty.
inline std::vector<std::string> SplitRecord(const std::string& text) {
  std::vector<std::string> fields(1);
  for (char ch : text) {
    if (ch == '|')
      fields.emplace_back();
    else
      fields.back() += ch;
  }
  return fields;
}

inline std::string JoinRecord(const std::vector<std::string>& fields) {
  std::string text;
  for (size_t i = 0; i < fields.size(); ++i) text += (i ? "|" : "") + fields[i];
  return text;
}

struct StateRecord {
  std::vector<std::string> fields;
  std::string problem;  // empty when the header, length and every checksum hold
  int Number(size_t f) const { return f < fields.size() ? std::atoi(fields[f].c_str()) : 0; }
  int Setting(int i) const { return Number(1 + static_cast<size_t>(i)); }
  int Score(int m) const { return Number(static_cast<size_t>(ScoreField(m))); }
};

inline StateRecord ReadRecord(const std::string& text) {
  StateRecord r;
  r.fields = SplitRecord(text);
  if (r.fields.back().empty()) r.fields.pop_back();  // after the closing bar
  if (text.empty() || text.back() != '|') return r.problem = "no closing |", r;
  const int game = 507, M = game + 1000, K = 23 * game + 1237;
  if (r.fields.size() != kRecordFields) return r.problem = "fields: " + std::to_string(r.fields.size()), r;
  if (r.fields[0] != "PELL_v2.0") return r.problem = "header: " + r.fields[0], r;
  int s = 0;
  for (int i = 0; i <= 200; ++i) s = (s + r.Setting(i)) % M;
  if (s != r.Number(kSettingsCheck)) return r.problem = "settings checksum", r;
  int u = 0;
  for (int f = kNameStart; f <= 218; ++f) u = (u + r.Number(static_cast<size_t>(f))) % M;
  if ((u + r.Number(kUserField)) % M != r.Number(kNameCheck)) return r.problem = "name checksum", r;
  int c = 0;
  for (int m = 0; m < 10000; ++m) {
    c = (m + 1 + r.Score(m) + game + c) % K;
    if (m % 32 != 31) continue;
    if (c != r.Number(static_cast<size_t>(BlockCheckField(m / 32))))
      return r.problem = "score block " + std::to_string(m / 32) + " checksum", r;
    c = 0;
  }
  return r;
}
