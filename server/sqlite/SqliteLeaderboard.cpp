#include "server/sqlite/SqliteLeaderboard.h"

#include <sqlite3.h>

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

// Place counts: a count of the period's rank scores per 6-bit prefix at each of nine levels (54
// bits hold the 53 of a rank score), for the world (scope '') and for each country. The rows
// above a score are the counts of its greater siblings at each level, at most 63 rows each, so a
// place costs nine short index ranges whatever the period's size. Triggers keep the counts in the
// same transaction as the row, whoever writes it.
const char kPlaceCounts[] =
    "CREATE TABLE leaderboard_rank_levels (level INTEGER PRIMARY KEY, shift INTEGER NOT NULL);"
    "INSERT INTO leaderboard_rank_levels VALUES (1, 48), (2, 42), (3, 36), (4, 30), (5, 24), (6, 18), (7, 12),"
    "  (8, 6), (9, 0);"
    "CREATE TABLE leaderboard_rank_counts ("
    "  period TEXT NOT NULL, scope TEXT NOT NULL, level INTEGER NOT NULL, prefix INTEGER NOT NULL,"
    "  n INTEGER NOT NULL, PRIMARY KEY (period, scope, level, prefix)) WITHOUT ROWID;"
    "CREATE TRIGGER leaderboard_rank_counts_insert AFTER INSERT ON leaderboard_rows BEGIN"
    "  INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "    SELECT NEW.period, s.scope, l.level, NEW.rank_score >> l.shift, 1"
    "    FROM leaderboard_rank_levels l, (SELECT '' AS scope UNION ALL SELECT NEW.country) s WHERE true"
    "    ON CONFLICT DO UPDATE SET n = n + 1;"
    "END;"
    "CREATE TRIGGER leaderboard_rank_counts_delete AFTER DELETE ON leaderboard_rows BEGIN"
    "  UPDATE leaderboard_rank_counts SET n = n - 1 WHERE period = OLD.period AND scope IN ('', OLD.country)"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels);"
    "  DELETE FROM leaderboard_rank_counts WHERE period = OLD.period AND scope IN ('', OLD.country) AND n = 0"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels);"
    "END;"
    // A move touches only the levels where the old and the new score differ (all of them when the
    // country changes, which leaves the world's shared levels at the same count).
    "CREATE TRIGGER leaderboard_rank_counts_update AFTER UPDATE OF rank_score, country ON leaderboard_rows"
    "  WHEN OLD.rank_score != NEW.rank_score OR OLD.country != NEW.country BEGIN"
    "  UPDATE leaderboard_rank_counts SET n = n - 1 WHERE period = OLD.period AND scope IN ('', OLD.country)"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels"
    "      WHERE OLD.country != NEW.country OR OLD.rank_score >> shift != NEW.rank_score >> shift);"
    "  DELETE FROM leaderboard_rank_counts WHERE period = OLD.period AND scope IN ('', OLD.country) AND n = 0"
    "    AND (level, prefix) IN (SELECT level, OLD.rank_score >> shift FROM leaderboard_rank_levels"
    "      WHERE OLD.country != NEW.country OR OLD.rank_score >> shift != NEW.rank_score >> shift);"
    "  INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "    SELECT NEW.period, s.scope, l.level, NEW.rank_score >> l.shift, 1"
    "    FROM leaderboard_rank_levels l, (SELECT '' AS scope UNION ALL SELECT NEW.country) s"
    "    WHERE OLD.country != NEW.country OR OLD.rank_score >> l.shift != NEW.rank_score >> l.shift"
    "    ON CONFLICT DO UPDATE SET n = n + 1;"
    "END;"
    // Rows written before the counts existed.
    "INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "  SELECT r.period, '', l.level, r.rank_score >> l.shift, COUNT(*)"
    "  FROM leaderboard_rows r, leaderboard_rank_levels l GROUP BY 1, 2, 3, 4;"
    "INSERT INTO leaderboard_rank_counts (period, scope, level, prefix, n)"
    "  SELECT r.period, r.country, l.level, r.rank_score >> l.shift, COUNT(*)"
    "  FROM leaderboard_rows r, leaderboard_rank_levels l GROUP BY 1, 2, 3, 4;";

// The rows above a rank score in a scope: its greater siblings' counts at every level (the
// levels table drives the loop, so each level is one range of the counts' key), then the rows of
// exactly that score whose player id is greater (the tie rule), counted on the rank index.
const char kAboveSql[] =
    "SELECT (SELECT COALESCE(SUM(c.n), 0) FROM leaderboard_rank_levels l CROSS JOIN leaderboard_rank_counts c"
    "  ON c.period = ?1 AND c.scope = ?4 AND c.level = l.level"
    "  AND c.prefix > (?2 >> l.shift) AND c.prefix <= ((?2 >> l.shift) | 63)) + ";
const std::string kAbove = std::string(kAboveSql) +
    "(SELECT COUNT(*) FROM leaderboard_rows WHERE period = ?1 AND rank_score = ?2 AND player > ?3)";
const std::string kAboveCountry = std::string(kAboveSql) +
    "(SELECT COUNT(*) FROM leaderboard_rows WHERE period = ?1 AND country = ?4 AND rank_score = ?2 AND player > ?3)";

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
    "SELECT COALESCE(SUM(n), 0) FROM leaderboard_rank_counts WHERE period = ?1 AND scope = '' AND level = 1";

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
      Statement exists(db, "SELECT 1 FROM sqlite_master WHERE name = 'leaderboard_rank_counts'");
      counted = exists.Step();
    }
    if (!counted) Exec(db, kPlaceCounts);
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
