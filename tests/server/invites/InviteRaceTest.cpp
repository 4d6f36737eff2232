// Friends joining one inviter at the same moment, and joining while the inviter pays, against the
// real server through the desktop cloud client: every friend ends up in the inviter's list, and
// each is paid for exactly once. The retries' waits run on the wall clock here.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "Processes.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "engine/MainThread.h"
#include "game/social/InviteRules.h"
#include "platform/desktop/DesktopCloudDocuments.h"

namespace {

using namespace zintora;
using invites::Outcome;
using Clock = std::chrono::steady_clock;

class InviteRace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The port is known only once the process object exists, so the base address is built after
    // it, and Device may be called only after that.
    server = std::make_unique<testing_server::ServerProcess>(std::vector<std::string>{"--data-dir", data.path()});
    base = "http://127.0.0.1:" + std::to_string(server->port());
  }

  std::shared_ptr<engine::ICloudDocuments> Device(const std::string& id) {
    // A secret of its own, as every install that joins has (a made-up one is good for a test).
    std::string secret(64, '0');
    const std::string digits = std::to_string(std::hash<std::string>{}(id));
    secret.replace(0, digits.size(), digits);
    return std::make_shared<desktop::DesktopCloudDocuments>(base, desktop::DeviceCredentials(id, secret), http, 5);
  }

  // Stores the action and never runs it, so a retry cannot re-enter the code that asked for it.
  // Whole microseconds keep fractions of a second: 0.25 becomes 250000.
  invites::Later later = [this](double seconds, std::function<void()> action) {
    timers.push_back({Clock::now() + std::chrono::microseconds(int64_t(seconds * 1e6)), std::move(action)});
  };

  // Runs answers and due waits until `done` holds; bounded by a deadline.
  bool Await(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!done()) {
      // The deadline is looked at between passes, so a callback that blocks is not cut short.
      if (Clock::now() > deadline) return false;
      engine::MainThread::Drain();
      for (size_t i = 0; i < timers.size();) {
        if (timers[i].first > Clock::now()) {
          ++i;
          continue;
        }
        // The action is moved out and erased before it runs, because it may call later and append
        // to timers, which can reallocate the vector. The index stays put, as the next entry has
        // slid into its place.
        auto action = std::move(timers[i].second);
        timers.erase(timers.begin() + long(i));
        action();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  std::vector<invites::Invitee> List(const std::string& owner) {
    auto cloud = Device(owner);
    // Empty means not answered yet. An absent document or one that does not parse gives an empty
    // list instead, so Await can tell the two apart.
    std::optional<std::vector<invites::Invitee>> list;
    cloud->GetDocument(invites::kCollection, owner, [&](const engine::DocumentResult& r) {
      auto doc = r.exists ? engine::json::Parse(r.json) : std::nullopt;
      list = doc ? invites::ParseInvitees(*doc) : std::vector<invites::Invitee>{};
    });
    EXPECT_TRUE(Await([&] { return list.has_value(); }));
    return list.value_or(std::vector<invites::Invitee>{});
  }

  // One opening of the inviter's window: the friends it pays for, marked in the cloud.
  int PayOnce(const std::string& inviter, const std::function<void()>& meanwhile = nullptr) {
    // A snapshot of the friends unpaid at this moment. Only these are marked and counted, so
    // someone who joins afterwards is left for the next opening.
    std::set<std::string> unpaid;
    for (const auto& i : List(inviter))
      if (!i.isRewarded) unpaid.insert(i.udid);
    std::optional<Outcome> outcome;
    invites::MarkRewarded(Device(inviter), inviter, unpaid, later, [&](Outcome o, const std::string&) { outcome = o; });
    // Runs after the marking has started and before Await drains any answer, so both operations
    // are under way together.
    if (meanwhile) meanwhile();
    EXPECT_TRUE(Await([&] { return outcome.has_value(); }));
    EXPECT_TRUE(outcome == Outcome::Written || outcome == Outcome::Unchanged);
    return int(unpaid.size());
  }

  // Declared before server, so the process is destroyed before its data folder.
  testing_server::TempDir data;
  std::unique_ptr<testing_server::ServerProcess> server;
  std::string base;
  std::shared_ptr<engine::IHttp> http = engine::MakeCurlHttp();
  std::vector<std::pair<Clock::time_point, std::function<void()>>> timers;
};

TEST_F(InviteRace, EightFriendsJoiningAtOnceAllEndUpInTheListAndArePaidForOnce) {
  constexpr int kFriends = 8;
  std::vector<std::optional<Outcome>> outcomes(kFriends);
  std::vector<std::shared_ptr<engine::ICloudDocuments>> devices;
  for (int i = 0; i < kFriends; ++i) devices.push_back(Device("friend" + std::to_string(i)));
  // The registrations are started in one go with no Await between them, so the eight appends to
  // one document overlap and must settle their conflicts through retries.
  for (int i = 0; i < kFriends; ++i)
    invites::RegisterInvitee(devices[size_t(i)], "friend" + std::to_string(i), "inviter", later,
                             [&outcomes, i](Outcome o, const std::string&) { outcomes[size_t(i)] = o; });
  ASSERT_TRUE(Await([&] {
    for (auto& o : outcomes)
      if (!o) return false;
    return true;
  }));
  for (int i = 0; i < kFriends; ++i) EXPECT_EQ(outcomes[size_t(i)], Outcome::Written) << "friend" << i;

  std::set<std::string> joined;
  for (const auto& i : List("inviter")) {
    EXPECT_FALSE(i.isRewarded);
    joined.insert(i.udid);
  }
  EXPECT_EQ(joined.size(), size_t(kFriends));
  // The set above hides duplicates: nine entries with eight distinct ids would pass there and fail
  // here.
  EXPECT_EQ(List("inviter").size(), size_t(kFriends)) << "no friend twice";

  EXPECT_EQ(PayOnce("inviter"), kFriends);
  EXPECT_EQ(PayOnce("inviter"), 0) << "a second opening pays nothing";
  EXPECT_EQ(invites::CountRewarded(List("inviter"), true), kFriends);
}

TEST_F(InviteRace, AFriendJoiningWhileTheInviterPaysIsPaidForNextTime) {
  int paid = 0, joinedTotal = 0;
  for (int round = 0; round < 4; ++round) {
    const std::string early = "early" + std::to_string(round), late = "late" + std::to_string(round);
    std::optional<Outcome> first;
    invites::RegisterInvitee(Device(early), early, "inviter", later, [&](Outcome o, const std::string&) { first = o; });
    // The early friend must be in the list before the window opens, or the snapshot might miss it.
    ASSERT_TRUE(Await([&] { return first.has_value(); }));
    std::optional<Outcome> second;
    // The window has read its list; the late friend's append and the window's mark race.
    paid += PayOnce("inviter", [&] {
      invites::RegisterInvitee(Device(late), late, "inviter", later, [&](Outcome o, const std::string&) { second = o; });
    });
    ASSERT_TRUE(Await([&] { return second.has_value(); }));
    EXPECT_EQ(second, Outcome::Written);
    joinedTotal += 2;
    for (const auto& i : List("inviter")) {
      if (i.udid == late) {
        EXPECT_FALSE(i.isRewarded) << "the window did not pay for " << late;
      }
    }
  }
  // Picks up the late friend of the last round, bringing 7 to the 8 who joined. A friend paid for
  // twice, or one marked without payment, would break the sum.
  paid += PayOnce("inviter");
  EXPECT_EQ(paid, joinedTotal) << "every friend paid for exactly once";
  EXPECT_EQ(invites::CountRewarded(List("inviter"), false), 0);
}

}  // namespace
