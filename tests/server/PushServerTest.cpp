// Push messages on the real zintora-server, once over SQLite and once over Redis: registration,
// sending with and without the admin token, the inbox and its acknowledgement, every refused
// input, the count and age limits on the server's clock, a restart, two servers on one store,
// the push command, and tokens kept out of the log.
#include <gtest/gtest.h>
#include <httplib.h>

#include "ServerFixture.h"
#include "engine/Json.h"

using namespace testing_server;

namespace {

// StartPush hands this to the server through its environment and Send presents it by default.
// TokensStayOutOfTheLog searches the whole log for it, so it has to stay a text that no ordinary
// log line would contain.
const std::string kAdminToken = "push-admin-token-for-tests-only";
const std::string kSender = "test-sender-42";

// Each test runs once per store against a server started in SetUp. Send, Inbox and Ack return the
// raw result so a test can expect any status; Register and Messages are for the good path and
// check for 200 themselves. They return values, where gtest's ASSERT macros can't be used, so they
// record a failure with EXPECT and hand back something empty.
class PushServerTest : public ServerFixture {
 protected:
  void SetUp() override {
    ServerFixture::SetUp();
    server = StartPush();
  }
  // The sender goes in as an argument after any extra ones, the admin token through the
  // environment. Each call starts another process, owned by the caller, so a test can replace its
  // server or run two side by side.
  std::unique_ptr<ServerProcess> StartPush(std::vector<std::string> extra = {}) const {
    extra.insert(extra.end(), {"--push-sender", kSender});
    return Start(extra, {{"ZINTORA_ADMIN_TOKEN", kAdminToken}});
  }

  // Returns "" when there is no answer, the body is no JSON object or it has no token. The secret
  // is derived from the device name by SecretOf, so registering the same name again presents the
  // same secret.
  std::string Register(const ServerProcess& s, const std::string& device) {
    auto r = Client(s).Post("/v1/push/register", {{"X-Device-Id", device}, {"X-Device-Secret", SecretOf(device)}}, "",
                            "application/json");
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    if (!r) return {};
    auto doc = engine::json::Parse(r->body);
    return doc && doc->IsObject() ? engine::json::GetString(*doc, "token").value_or("") : "";
  }
  // SendBody(t, "coins", "50") gives {"token":t,"data":{"type":"coins","data":"50"}}. The amount
  // is written as a string on purpose: RefusedRequests shows that a bare number there is answered
  // with 400.
  static std::string SendBody(const std::string& token, const std::string& type, const std::string& amount) {
    engine::json::Writer w;
    w.StartObject().Key("token").String(token).Key("data").StartObject();
    w.Key("type").String(type).Key("data").String(amount).EndObject().EndObject();
    return w.Take();
  }
  httplib::Result Send(const ServerProcess& s, const std::string& body, const std::string& admin = kAdminToken) {
    httplib::Headers headers;
    // An empty `admin` leaves the header out altogether, which is a different case from a wrong
    // token; RefusedRequests tries both.
    if (!admin.empty()) headers.emplace("Authorization", "Bearer " + admin);
    return Client(s).Post("/v1/push/send", headers, body, "application/json");
  }
  httplib::Result Inbox(const ServerProcess& s, const std::string& token) {
    httplib::Headers headers;
    if (!token.empty()) headers.emplace("X-Push-Token", token);
    return Client(s).Get("/v1/push/inbox", headers);
  }
  httplib::Result Ack(const ServerProcess& s, const std::string& token, const std::string& body) {
    return Client(s).Post("/v1/push/ack", {{"X-Push-Token", token}}, body, "application/json");
  }
  struct Message {
    std::string id, sender, type, amount;
  };
  // Keeps the server's order, which the tests rely on for "oldest first". A missing field becomes
  // "", so a comparison in the test fails instead of the helper crashing. An empty result can also
  // mean a failed request, but then a failure has already been recorded here.
  std::vector<Message> Messages(const ServerProcess& s, const std::string& token) {
    std::vector<Message> out;
    auto r = Inbox(s, token);
    EXPECT_TRUE(r && r->status == 200) << (r ? r->body : "no answer");
    if (!r) return out;
    auto doc = engine::json::Parse(r->body);
    // Stays null when the body does not parse, is no object or lacks "messages"; the check below
    // reports all three with the body.
    const engine::json::Value* list = doc && doc->IsObject() ? engine::json::Member(*doc, "messages") : nullptr;
    EXPECT_TRUE(list && list->IsArray()) << r->body;
    if (!list || !list->IsArray()) return out;
    for (const auto& m : list->GetArray()) {
      const engine::json::Value* values = engine::json::Member(m, "data");
      out.push_back({engine::json::GetString(m, "id").value_or(""), engine::json::GetString(m, "sender").value_or(""),
                     values ? engine::json::GetString(*values, "type").value_or("") : "",
                     values ? engine::json::GetString(*values, "data").value_or("") : ""});
    }
    return out;
  }
  // An empty list gives {"ids":[]}, which the server accepts with 200 for a known token. A refusal
  // of that body is therefore about the token, not the body.
  static std::string AckBody(const std::vector<std::string>& ids) {
    engine::json::Writer w;
    w.StartObject().Key("ids").StartArray();
    for (const auto& id : ids) w.String(id);
    w.EndArray().EndObject();
    return w.Take();
  }

  std::unique_ptr<ServerProcess> server;
};
INSTANTIATE_TEST_SUITE_P(, PushServerTest, ::testing::Values("sqlite", "redis"), ServerFixture::StoreName);

TEST_P(PushServerTest, RegisterSendReadAndAcknowledge) {
  const std::string token = Register(*server, "device-1");
  // The 32 A's used elsewhere as an unknown token have this same length, so they are refused for
  // being unknown and not for their size.
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(Register(*server, "device-1"), token) << "the same device, the same token";
  EXPECT_NE(Register(*server, "device-2"), token);
  EXPECT_TRUE(Messages(*server, token).empty());

  auto sent = Send(*server, SendBody(token, "coins", "50"));
  ASSERT_ANSWER(sent, 202);
  ASSERT_ANSWER(Send(*server, SendBody(token, "hints", "3")), 202);
  auto messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].type, "coins") << "oldest first";
  EXPECT_EQ(messages[0].amount, "50");
  EXPECT_EQ(messages[0].sender, kSender) << "every message carries the server's sender";
  EXPECT_NE(sent->body.find(messages[0].id), std::string::npos) << sent->body;
  EXPECT_EQ(messages[1].type, "hints");

  // Of the two ids only one is in the inbox: the unknown one is no error and does not count, hence
  // "removed":1 below.
  auto acked = Ack(*server, token, AckBody({messages[0].id, "unknown-id"}));
  ASSERT_ANSWER(acked, 200);
  EXPECT_EQ(acked->body, R"({"removed":1})");
  messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].type, "hints");
}

TEST_P(PushServerTest, RefusedRequests) {
  // Registering first binds device-1 to its secret. That is why leaving the secret out gives 403
  // for it further down, but 400 for device-new.
  const std::string token = Register(*server, "device-1");
  ASSERT_ANSWER(Client(*server).Post("/v1/push/register", "", "application/json"), 400);
  ASSERT_ANSWER(Client(*server).Post("/v1/push/register", {{"X-Device-Id", "a b"}}, "", "application/json"), 400);
  // Without the secret: a device that never showed one, and one bound to its secret.
  ASSERT_ANSWER(Client(*server).Post("/v1/push/register", {{"X-Device-Id", "device-new"}}, "", "application/json"), 400);
  ASSERT_ANSWER(Client(*server).Post("/v1/push/register", {{"X-Device-Id", "device-1"}}, "", "application/json"), 403);

  struct SendCase {
    std::string body, admin;
    int status;
  };
  // In order: no admin token and a wrong one, unknown device tokens of the right and the wrong
  // length, then bodies refused with 400 although the admin token is right: no JSON, no token,
  // data that is no object, a number as amount, and an amount of 2000 digits.
  const std::vector<SendCase> sends = {
      {SendBody(token, "coins", "5"), "", 403},
      {SendBody(token, "coins", "5"), "not-the-admin-token", 403},
      {SendBody("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "coins", "5"), kAdminToken, 404},
      {SendBody("short", "coins", "5"), kAdminToken, 404},
      {"not json", kAdminToken, 400},
      {R"({"data":{"type":"coins"}})", kAdminToken, 400},
      {R"({"token":")" + token + R"(","data":"coins"})", kAdminToken, 400},
      {R"({"token":")" + token + R"(","data":{"type":"coins","data":50}})", kAdminToken, 400},
      {R"({"token":")" + token + R"(","data":{"type":"coins","data":")" + std::string(2000, '9') + R"("}})",
       kAdminToken, 400},
  };
  for (const auto& c : sends) {
    // A missing answer ends the test, since there is no status to read; a wrong status is only
    // recorded, so the remaining cases still run.
    auto r = Send(*server, c.body, c.admin);
    ASSERT_TRUE(r) << c.body;
    EXPECT_EQ(r->status, c.status) << c.body << " with \"" << c.admin << "\": " << r->body;
  }
  EXPECT_TRUE(Messages(*server, token).empty()) << "nothing refused was kept";

  ASSERT_ANSWER(Inbox(*server, ""), 403);
  ASSERT_ANSWER(Inbox(*server, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), 403);
  ASSERT_ANSWER(Ack(*server, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", AckBody({})), 403);
  // The token is valid here, so each 400 is about the body: an array instead of an object, ids
  // that are no array, an id that is no string, and no ids at all.
  for (const char* bad : {"[]", R"({"ids":"x"})", R"({"ids":[1]})", "{}"})
    ASSERT_ANSWER(Ack(*server, token, bad), 400);

  // A server without an admin token sends nothing, whatever the caller presents.
  auto open = Start({"--push-sender", kSender});
  // With no admin token configured, a request without the header must not count as a match, and
  // neither may an arbitrary value.
  ASSERT_ANSWER(Send(*open, SendBody(token, "coins", "5"), ""), 403);
  ASSERT_ANSWER(Send(*open, SendBody(token, "coins", "5"), "anything"), 403);
}

TEST_P(PushServerTest, AHundredMessagesAtMostAndNoneOlderThanAWeek) {
  const std::string token = Register(*server, "device-1");
  // Amounts 0 to 104 make 105 messages. Keeping 100 drops 0 to 4, so the inbox runs from "5" to
  // "104".
  for (int i = 0; i < 105; ++i) ASSERT_ANSWER(Send(*server, SendBody(token, "coins", std::to_string(i))), 202);
  auto messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 100u);
  EXPECT_EQ(messages.front().amount, "5") << "the oldest were dropped first";
  EXPECT_EQ(messages.back().amount, "104");

  // The hints message goes in on day 3 and pushes out "5", so the inbox starts at "6". One second
  // before day 7 the coins from day 0 are still there; at exactly 7 * 86400 seconds they are gone,
  // while the hints message is only four days old and stays.
  SetClock(kStartTime + 3 * 86400);
  ASSERT_ANSWER(Send(*server, SendBody(token, "hints", "1")), 202);
  SetClock(kStartTime + 7 * 86400 - 1);
  messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 100u);
  EXPECT_EQ(messages.front().amount, "6");
  SetClock(kStartTime + 7 * 86400);
  messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 1u) << "a week old is too old";
  EXPECT_EQ(messages[0].type, "hints");
}

TEST_P(PushServerTest, MessagesAndTokensSurviveARestart) {
  const std::string token = Register(*server, "device-1");
  ASSERT_ANSWER(Send(*server, SendBody(token, "coins", "40")), 202);
  // Stop waits for the old process to end, so the new one has only the store to take the token and
  // the message from.
  EXPECT_EQ(server->Stop(), 0);
  server = StartPush();
  EXPECT_EQ(Register(*server, "device-1"), token);
  auto messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].amount, "40");
}

// Registering, sending, reading and acknowledging alternate between the two servers, so a server
// that answered from its own memory instead of the store would fail one of the steps.
TEST_P(PushServerTest, TwoServersOnOneStoreShareTheInbox) {
  auto second = StartPush();
  const std::string token = Register(*server, "device-1");
  EXPECT_EQ(Register(*second, "device-1"), token);
  ASSERT_ANSWER(Send(*second, SendBody(token, "coins", "25")), 202);
  ASSERT_ANSWER(Send(*server, SendBody(token, "coins", "50")), 202);
  auto messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].amount, "25");
  ASSERT_ANSWER(Ack(*second, token, AckBody({messages[0].id})), 200);
  messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].amount, "50");
}

TEST_P(PushServerTest, ThePushCommandSendsAsTheServer) {
  const std::string token = Register(*server, "device-1");
  // Runs "push", the given arguments, the fixture's store arguments and its clock file, and
  // returns exit status and output. It shares the running server's store and clock, so its
  // messages show up in that server's inbox.
  auto command = [&](std::vector<std::string> args, std::map<std::string, std::string> env = {}) {
    auto store = StoreArgs();
    args.insert(args.begin(), "push");
    args.insert(args.end(), store.begin(), store.end());
    args.insert(args.end(), {"--test-clock-file", clockFile});
    std::string output;
    int status = RunServerCommand(args, output, env);
    return std::make_pair(status, output);
  };
  auto [status, output] = command({"--token", token, "--type", "coins", "--data", "40"},
                                  {{"ZINTORA_PUSH_SENDER", kSender}});
  EXPECT_EQ(status, 0) << output;
  EXPECT_NE(output.find("sent message"), std::string::npos) << output;
  EXPECT_EQ(output.find(token), std::string::npos) << "the token is not repeated";
  // This call has no environment entry and names its sender with the flag, so both ways of setting
  // the sender are covered.
  EXPECT_EQ(command({"--token", token, "--type", "hints", "--data", "2", "--push-sender", "other"}).first, 0);
  auto messages = Messages(*server, token);
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].sender, kSender);
  EXPECT_EQ(messages[0].amount, "40");
  EXPECT_EQ(messages[1].sender, "other");

  // Status 1 is for a well-formed command that names an unknown token; status 2 is for wrong
  // usage, here a missing --data and an unknown option.
  EXPECT_EQ(command({"--token", "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "--type", "coins", "--data", "1"}).first, 1);
  EXPECT_EQ(command({"--token", token, "--type", "coins"}).first, 2);
  EXPECT_EQ(command({"--token", token, "--type", "coins", "--data", "1", "--colour", "red"}).first, 2);
}

TEST_P(PushServerTest, TokensStayOutOfTheLog) {
  const std::string token = Register(*server, "device-1");
  ASSERT_ANSWER(Send(*server, SendBody(token, "coins", "5")), 202);
  ASSERT_ANSWER(Inbox(*server, token), 200);
  ASSERT_ANSWER(Ack(*server, token, AckBody({})), 200);
  // Sent last as the marker to wait for: this is the only inbox request answered with 403. Its
  // token is searched for below by just eight A's, so even a shortened copy in the log would be
  // found.
  ASSERT_ANSWER(Inbox(*server, "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), 403);
  // The last request's line comes last.
  const std::string log = server->LogOnceItHas("GET /v1/push/inbox 403");
  // These two lines must be present, or finding no token in the log would prove nothing.
  EXPECT_NE(log.find("GET /v1/push/inbox 200"), std::string::npos) << log;
  EXPECT_NE(log.find("POST /v1/push/send 202"), std::string::npos) << log;
  EXPECT_EQ(log.find(token), std::string::npos) << log;
  EXPECT_EQ(log.find(kAdminToken), std::string::npos) << log;
  EXPECT_EQ(log.find("AAAAAAAA"), std::string::npos) << log;
}

}  // namespace
