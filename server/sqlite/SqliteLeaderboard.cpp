#include "server/sqlite/SqliteLeaderboard.h"

#include <sqlite3.h>

#include <iterator>
#include <string>

#include "server/Store.h"
#include "server/sqlite/SqliteFile.h"
#include "server/sqlite/SqliteStore.h"

namespace server {
namespace {

using sqlite::Connection;
using sqlite::Exec;
using sqlite::Statement;
using sqlite::Use;

// Created once and never edited: a later change is a new statement after these.
const char kSchema[] =
    "CREATE TABLE IF NOT EXISTS leaderboard_rows ("
    "  period TEXT NOT NULL,"
    "  player TEXT NOT NULL,"
    "  country TEXT NOT NULL,"
    "  amount INTEGER NOT NULL,"
    "  rank_score INTEGER NOT NULL,"
    "  metadata TEXT NOT NULL,"
    "  PRIMARY KEY (period, player)"
    ") WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS leaderboard_rank ON leaderboard_rows (period, rank_score, player);"
    "CREATE INDEX IF NOT EXISTS leaderboard_country_rank ON leaderboard_rows (period, country, rank_score, player);"
    "CREATE TABLE IF NOT EXISTS leaderboard_season (id INTEGER PRIMARY KEY CHECK (id = 1), season INTEGER NOT NULL);"
    "INSERT OR IGNORE INTO leaderboard_season (id, season) VALUES (1, 1);";

// Place counts: the number of the period's rows per bucket of rank scores at three levels, for
// the world (scope '') and for each country. Level 1 buckets 64 amounts, level 2 is one amount,
// level 3 one amount reached within the same 4096 seconds. The rows above a score are the greater
// buckets inside each of its own (a few dozen counts at most at levels 1 and 2, one per 68
// minutes of the period at level 3), then the rows of its own level-3 bucket counted on the rank
// index. A score change writes at most six counts, and those of a level only when the score
// leaves its bucket there; the counts are small and hot except level 3's. Triggers keep them in
// the same transaction as the row, whoever writes it.
struct Level {
  int level, shift;
};
constexpr Level kLevels[] = {{1, 38}, {2, 32}, {3, 12}};

std::string Bucket(const char* row, const Level& l) {
  return std::string(row) + ".rank_score >> " + std::to_string(l.shift);
}

std::string PlaceCountsSchema() {
  std::string sql =
      "CREATE TABLE leaderboard_place_counts ("
      "  period TEXT NOT NULL, scope TEXT NOT NULL, level INTEGER NOT NULL, bucket INTEGER NOT NULL,"
      "  n INTEGER NOT NULL, PRIMARY KEY (period, scope, level, bucket)) WITHOUT ROWID;";
  for (const Level& l : kLevels) {
    const std::string n = std::to_string(l.level);
    const std::string add = "INSERT INTO leaderboard_place_counts VALUES (NEW.period, '', " + n + ", " +
                            Bucket("NEW", l) + ", 1), (NEW.period, NEW.country, " + n + ", " + Bucket("NEW", l) +
                            ", 1) ON CONFLICT DO UPDATE SET n = n + 1;";
    const std::string where = " WHERE period = OLD.period AND scope IN ('', OLD.country) AND level = " + n +
                              " AND bucket = " + Bucket("OLD", l);
    const std::string remove = "UPDATE leaderboard_place_counts SET n = n - 1" + where +
                               "; DELETE FROM leaderboard_place_counts" + where + " AND n = 0;";
    sql += "CREATE TRIGGER leaderboard_place_counts_insert_" + n + " AFTER INSERT ON leaderboard_rows BEGIN " + add +
           " END;";
    sql += "CREATE TRIGGER leaderboard_place_counts_delete_" + n + " AFTER DELETE ON leaderboard_rows BEGIN " +
           remove + " END;";
    // A country change moves the world's count out and back in, which leaves it as it was.
    sql += "CREATE TRIGGER leaderboard_place_counts_update_" + n +
           " AFTER UPDATE OF rank_score, country ON leaderboard_rows WHEN " + Bucket("OLD", l) + " != " +
           Bucket("NEW", l) + " OR OLD.country != NEW.country BEGIN " + remove + " " + add + " END;";
    // The rows already there.
    sql += "INSERT INTO leaderboard_place_counts SELECT period, '', " + n + ", rank_score >> " +
           std::to_string(l.shift) + ", COUNT(*) FROM leaderboard_rows GROUP BY 1, 2, 3, 4;";
    sql += "INSERT INTO leaderboard_place_counts SELECT period, country, " + n + ", rank_score >> " +
           std::to_string(l.shift) + ", COUNT(*) FROM leaderboard_rows GROUP BY 1, 2, 3, 4;";
  }
  return sql;
}

// The counts of earlier servers (per 6-bit prefix at nine levels), which cost three times the
// writes. Dropped in the transaction that makes the new ones, so a file left half-way is the old
// one, whole.
const char kDropPrefixCounts[] =
    "DROP TRIGGER IF EXISTS leaderboard_rank_counts_insert; DROP TRIGGER IF EXISTS leaderboard_rank_counts_delete;"
    "DROP TRIGGER IF EXISTS leaderboard_rank_counts_update; DROP TABLE IF EXISTS leaderboard_rank_counts;"
    "DROP TABLE IF EXISTS leaderboard_rank_levels;";

// The rows above a rank score in a scope (?4; '' the world): the greater buckets inside each of
// its buckets, then the rows in its own level-3 bucket above it, the tie rule (the greater player
// id first) at exactly its score.
std::string AboveSql(bool inCountry) {
  std::string sql = "SELECT 0";
  for (size_t i = 0; i < std::size(kLevels); ++i) {
    const Level& l = kLevels[i];
    const std::string shift = std::to_string(l.shift);
    sql += " + (SELECT COALESCE(SUM(n), 0) FROM leaderboard_place_counts WHERE period = ?1 AND scope = ?4 AND level = " +
           std::to_string(l.level) + " AND bucket > (?2 >> " + shift + ")";
    if (i > 0)
      sql += " AND bucket < (((?2 >> " + std::to_string(kLevels[i - 1].shift) + ") + 1) << " +
             std::to_string(kLevels[i - 1].shift - l.shift) + ")";
    sql += ")";
  }
  const std::string rows =
      std::string(" + (SELECT COUNT(*) FROM leaderboard_rows WHERE period = ?1") + (inCountry ? " AND country = ?4" : "");
  const std::string last = std::to_string(std::end(kLevels)[-1].shift);
  sql += rows + " AND rank_score > ?2 AND rank_score < (((?2 >> " + last + ") + 1) << " + last + "))";
  sql += rows + " AND rank_score = ?2 AND player > ?3)";
  return sql;
}
const std::string kAbove = AboveSql(false);
const std::string kAboveCountry = AboveSql(true);

const char kSeason[] = "SELECT season FROM leaderboard_season WHERE id = 1";
const char kNextSeason[] = "UPDATE leaderboard_season SET season = season + 1 WHERE id = 1 RETURNING season";
// The rank score keeps the second the amount was first reached while the amount stays.
const char kUpsert[] =
    "INSERT INTO leaderboard_rows (period, player, country, amount, rank_score, metadata) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6) "
    "ON CONFLICT (period, player) DO UPDATE SET country = excluded.country, metadata = excluded.metadata, "
    "rank_score = CASE WHEN amount = excluded.amount THEN rank_score ELSE excluded.rank_score END, "
    "amount = excluded.amount";
const char kTop[] =
    "SELECT player, amount, country, metadata FROM leaderboard_rows WHERE period = ?1 "
    "ORDER BY rank_score DESC, player DESC LIMIT ?2";
const char kTopCountry[] =
    "SELECT player, amount, country, metadata FROM leaderboard_rows WHERE period = ?1 AND country = ?2 "
    "ORDER BY rank_score DESC, player DESC LIMIT ?3";
const char kRow[] = "SELECT rank_score, country FROM leaderboard_rows WHERE period = ?1 AND player = ?2";
const char kPlayers[] =
    "SELECT COALESCE(SUM(n), 0) FROM leaderboard_place_counts WHERE period = ?1 AND scope = '' AND level = 1";

const char kHasRow[] = "SELECT 1 FROM leaderboard_rows WHERE period = ?1 AND player = ?2";

class ReadTransaction {
 public:
  explicit ReadTransaction(sqlite3* db) : db_(db) { Exec(db_, "BEGIN"); }
  ~ReadTransaction() { sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr); }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;

 private:
  sqlite3* db_;
};

}  // namespace

SqliteLeaderboard::SqliteLeaderboard(sqlite::File& file) : file_(file) {
  file_.Writing([](Connection& db) {
    Exec(db, kSchema);
    bool counted = false;
    {
      Statement exists(db, "SELECT 1 FROM sqlite_master WHERE name = 'leaderboard_place_counts'");
      counted = exists.Step();
    }
    if (!counted) Exec(db, PlaceCountsSchema().c_str());
    // Also after an earlier server ran on this file again and made its own counts.
    Exec(db, kDropPrefixCounts);
  });
}

int64_t SqliteLeaderboard::Season() {
  return file_.Reading([](Connection& db) {
    Use use(db.Prepared(kSeason));
    return use.stmt.Step() ? use.stmt.ColumnInt(0) : 1;
  });
}

int64_t SqliteLeaderboard::OpenNewSeason() {
  return file_.Writing([](Connection& db) {
    Use use(db.Prepared(kNextSeason));
    if (!use.stmt.Step()) throw StoreError("sqlite: the season row is missing");
    int64_t season = use.stmt.ColumnInt(0);
    while (use.stmt.Step()) {}
    return season;
  });
}

void SqliteLeaderboard::Submit(std::string_view period, std::string_view playerId, std::string_view country,
                               int64_t amount, std::string_view metadata, int64_t now) {
  file_.Writing([&](Connection& db) {
    Use use(db.Prepared(kUpsert));
    use.stmt.Text(1, period).Text(2, playerId).Text(3, country).Int(4, amount).Int(5, RankScore(amount, now)).Text(6, metadata);
    while (use.stmt.Step()) {}
  });
}

void SqliteLeaderboard::SubmitAll(const std::vector<Submission>& submissions, int64_t nowUnixSeconds) {
  file_.Writing([&](Connection& db) {
    for (const Submission& s : submissions) {
      Use use(db.Prepared(kUpsert));
      use.stmt.Text(1, s.period).Text(2, s.playerId).Text(3, s.country).Int(4, s.amount)
          .Int(5, RankScore(s.amount, nowUnixSeconds)).Text(6, s.metadata);
      while (use.stmt.Step()) {}
    }
  });
}

LeaderboardPage SqliteLeaderboard::Read(std::string_view period, std::optional<std::string_view> country,
                                        std::string_view playerId, int limit) {
  return file_.Reading([&](Connection& db) {
    // One snapshot for the rows, the player's score and the counts above it.
    ReadTransaction snapshot(db);
    LeaderboardPage page;
    {
      Use use(db.Prepared(country ? kTopCountry : kTop));
      use.stmt.Text(1, period);
      if (country) use.stmt.Text(2, *country).Int(3, limit);
      else use.stmt.Int(2, limit);
      while (use.stmt.Step())
        page.rows.push_back({use.stmt.ColumnText(0), use.stmt.ColumnInt(1), use.stmt.ColumnText(2), use.stmt.ColumnText(3)});
    }
    int64_t score = 0;
    std::string playerCountry;
    {
      Use use(db.Prepared(kRow));
      use.stmt.Text(1, period).Text(2, playerId);
      if (!use.stmt.Step()) return page;
      score = use.stmt.ColumnInt(0);
      playerCountry = use.stmt.ColumnText(1);
    }
    if (country && playerCountry != *country) return page;
    Use use(db.Prepared(country ? kAboveCountry : kAbove));
    use.stmt.Text(1, period).Int(2, score).Text(3, playerId).Text(4, country ? *country : std::string_view(""));
    if (use.stmt.Step()) page.place = use.stmt.ColumnInt(0);
    return page;
  });
}

int64_t SqliteLeaderboard::Players(std::string_view period) {
  return file_.Reading([&](Connection& db) {
    Use use(db.Prepared(kPlayers));
    use.stmt.Text(1, period);
    return use.stmt.Step() ? use.stmt.ColumnInt(0) : 0;
  });
}

bool SqliteLeaderboard::HasRow(std::string_view period, std::string_view playerId) {
  return file_.Reading([&](Connection& db) {
    Use use(db.Prepared(kHasRow));
    use.stmt.Text(1, period);
    use.stmt.Text(2, playerId);
    return use.stmt.Step();
  });
}

LeaderboardStore& SqliteStore::Leaderboards() {
  std::call_once(leaderboardsOnce_, [this] { leaderboards_ = std::make_unique<SqliteLeaderboard>(*file_); });
  return *leaderboards_;
}

}  // namespace server
