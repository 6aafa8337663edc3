// Store purchases: signed receipts credited exactly once, also across two server processes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "protocol/PurchaseReceipt.h"
#include "server/seed/SeedTables.h"
#include "tests/server/harness/ServerTest.h"

using nlohmann::json;
using protocol::PurchaseReceipt;
using testing_server::kTestReceiptKey;
using testing_server::ServerProcess;
using testing_server::ServerTest;
using testing_server::SignInGuest;

namespace {

// The first coin product and its coins, from the shop table.
std::pair<std::string, int> FirstCoinProduct() {
    // Taken from the seed table, so the tests follow a change of products or amounts there.
    const auto& row = server::seed::Table("shop_coin")->at(0);
    return {row["product_id"], row["coin"]};
}

// The receipt comes in already signed. kind is sent as the type: these tests pay with 1 for a coin
// product and 2 for a pack, and a good receipt sent with 3 is refused. The price is the same text
// for every product.
json Payment(const std::string& productId, int kind, const std::string& receipt) {
    return {{"product_id", productId},
            {"type", kind},
            {"receipt", receipt},
            {"currency_price", "0.99"},
            {"currency_code", "USD"}};
}

// Asks the server each time, because me is a snapshot from the sign-in and doesn't follow later
// payments.
int Coins(const ServerProcess& server, const json& me) {
    return server.Post("user/info", {{"uid", me["user"]["uid"]}}, me["token"])["data"]["user"]["coin"];
}

class PurchaseTest : public ServerTest {};

TEST_P(PurchaseTest, AReceiptIsCreditedOnce) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto [product, coins] = FirstCoinProduct();
    const int before = Coins(*server, me);
    // The receipt names an order and a product but no player, so the order is what has to be
    // remembered as used.
    const std::string receipt = PurchaseReceipt{"order-1", product}.Sign(kTestReceiptKey);

    auto paid = server->Post("shop/set_user_payment", Payment(product, 1, receipt), me["token"]);
    ASSERT_EQ(paid["code"], 0) << paid.dump();
    EXPECT_EQ(paid["data"]["user"]["coin"], before + coins);
    EXPECT_EQ(paid["data"]["user"]["pay_count"], 1);
    EXPECT_EQ(paid["data"]["reward_list"],
              json::array({{{"reward_type", 2}, {"reward_index", 0}, {"reward_amount", coins}}}));

    // Exactly the same body again: the signature is still good, so the refusal with 7 comes from
    // the order having been credited.
    auto replayed = server->Post("shop/set_user_payment", Payment(product, 1, receipt), me["token"]);
    EXPECT_EQ(replayed["code"], 7);
    // Nor by another player.
    auto other = SignInGuest(*server, "device-b");
    EXPECT_EQ(server->Post("shop/set_user_payment", Payment(product, 1, receipt), other["token"])["code"], 7);
    // Checked after both repeats: the coins went up once, by the amount of one product.
    EXPECT_EQ(Coins(*server, me), before + coins);
}

TEST_P(PurchaseTest, ForgedOrMismatchedReceiptsAreRefused) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    auto [product, coins] = FirstCoinProduct();
    const std::string good = PurchaseReceipt{"order-2", product}.Sign(kTestReceiptKey);
    std::string tampered = good;
    // Swaps one character for 'A', or for 'B' if it already was 'A', so the text is sure to differ
    // from the signed one while keeping its length.
    tampered[tampered.size() / 3] = tampered[tampered.size() / 3] == 'A' ? 'B' : 'A';
    const std::string otherProduct = server::seed::Table("shop_coin")->at(1)["product_id"];

    struct Case {
        const char* name;
        json body;
        int code;
    };
    // Each case has one thing wrong. The receipt for the product not sold is properly signed, for
    // instance, so its 13 is about the product and not the signature. The text before the '.'
    // serves as a receipt without its signature.
    const Case cases[] = {
        {"signed with another key", Payment(product, 1, PurchaseReceipt{"order-3", product}.Sign("other key")), 8},
        {"changed after signing", Payment(product, 1, tampered), 8},
        {"for another product", Payment(otherProduct, 1, good), 8},
        {"without a signature", Payment(product, 1, good.substr(0, good.find('.'))), 8},
        {"for a product not sold",
         Payment("no.such.product", 1, PurchaseReceipt{"order-4", "no.such.product"}.Sign(kTestReceiptKey)), 13},
        {"with the wrong kind", Payment(product, 3, good), 13},
    };
    const int before = Coins(*server, me);
    for (const auto& c : cases)
        EXPECT_EQ(server->Post("shop/set_user_payment", c.body, me["token"])["code"], c.code) << c.name;
    EXPECT_EQ(Coins(*server, me), before);
    // The good receipt was not used up by the refused attempts.
    EXPECT_EQ(server->Post("shop/set_user_payment", Payment(product, 1, good), me["token"])["code"], 0);
}

TEST_P(PurchaseTest, APackGrantsItsRewards) {
    auto server = StartServer();
    auto me = SignInGuest(*server, "device-a");
    // The first starter pack; its expected rewards are read from the same row further down.
    const auto& starter = server::seed::Table("shop_starter")->at(0);
    const std::string product = starter["product_id"];
    auto paid =
        server->Post("shop/set_user_payment",
                     Payment(product, 2, PurchaseReceipt{"order-5", product}.Sign(kTestReceiptKey)), me["token"]);
    ASSERT_EQ(paid["code"], 0) << paid.dump();
    // A pack has eight numbered reward slots, reward_type_1 to reward_type_8, each with an index
    // and an amount.
    for (int i = 1; i <= 8; ++i) {
        int type = starter["reward_type_" + std::to_string(i)];
        int index = starter["reward_index_" + std::to_string(i)];
        int amount = starter["reward_amount_" + std::to_string(i)];
        // Only rewards of type 1 are looked up in the item list; slots of other types or without
        // an amount are passed over.
        if (type != 1 || amount <= 0) continue;
        // An item missing from a list counts as 0, so a first grant of 5 is expected to show as 5.
        int before = 0, after = 0;
        for (const auto& item : me["user"]["user_item"])
            if (item["item_idx"] == index) before = item["count"];
        for (const auto& item : paid["data"]["user"]["user_item"])
            if (item["item_idx"] == index) after = item["count"];
        // Compares the total gain with one slot's amount, which holds as long as the pack names an
        // item in a single slot.
        EXPECT_EQ(after, before + amount) << "item " << index;
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, PurchaseTest, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

// Two server processes on one PostgreSQL database, one receipt sent by many connections at once.
class SharedDatabasePurchase : public ServerTest {};

TEST_P(SharedDatabasePurchase, CreditsOnceAcrossProcesses) {
    // Both processes get the same settings; the second argument tells them apart.
    auto first = StartServer(testing_server::DefaultServerEnv(), "first");
    auto second = StartServer(testing_server::DefaultServerEnv(), "second");
    // Signed in on the first process only. The second must accept the same token, since half of
    // the payments go there.
    auto me = SignInGuest(*first, "device-a");
    auto [product, coins] = FirstCoinProduct();
    const int before = Coins(*first, me);
    const json body = Payment(product, 1, PurchaseReceipt{"order-race", product}.Sign(kTestReceiptKey));

    // Even senders use the first process and odd ones the second, 8 each.
    constexpr int kSenders = 16;
    std::atomic<int> credited{0}, refused{0}, other{0};
    // Holds the threads back until all have been created, so that their requests overlap instead
    // of following one another.
    std::atomic<bool> go{false};
    std::vector<std::thread> senders;
    for (int i = 0; i < kSenders; ++i)
        senders.emplace_back([&, i] {
            const ServerProcess& server = i % 2 ? *second : *first;
            while (!go) std::this_thread::yield();
            // An answer without a code becomes -1 and is counted under other, which must stay at
            // 0.
            int code = server.Post("shop/set_user_payment", body, me["token"]).value("code", -1);
            (code == 0 ? credited : code == 7 ? refused : other)++;
        });
    go = true;
    for (auto& t : senders) t.join();

    EXPECT_EQ(credited, 1);
    // With 16 senders, 1 is credited and the other 15 get code 7.
    EXPECT_EQ(refused, kSenders - 1);
    EXPECT_EQ(other, 0);
    // Read from the second process, whichever of the two credited the receipt.
    EXPECT_EQ(Coins(*second, me), before + coins);
}

INSTANTIATE_TEST_SUITE_P(Backends, SharedDatabasePurchase, testing::ValuesIn(testing_server::Backends()),
                         testing_server::BackendName);

}  // namespace
