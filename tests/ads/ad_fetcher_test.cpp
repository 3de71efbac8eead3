/*
 * Runs real fetchers against a local HTTP server and checks both the result handed back and what
 * was written to standard error. A typical test registers its own routes, adds the good advert's
 * routes behind them, starts the server, then makes a request and waits for the result. The good
 * advert takes two steps, an offer in JSON and then the PNG it names, so a test can spoil one step
 * and leave the other working. Handlers run on the server's threads and share counters and the
 * test picture with the test through the fixture.
 */
#include "ads/ad_fetcher.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ad_test_support.h"

namespace {

using ads::AdOutcome;
using adtest::TestServer;
using std::chrono::milliseconds;

const std::string kAdvertId = "5a0b3c4d5e6f708192a3b4c5";
const std::string kClick = "https://play.google.com/store/apps/details?id=com.quarroxgames.quarrox";
// 3 * 1024 * 1024 is 3,145,728 bytes, clearly above the 2 MB that the expected messages name.
constexpr std::size_t kOverCap = 3 * 1024 * 1024;

// Counts line ends, so a last line without its newline is not counted; a result of 1 means one
// finished line.
int lineCount(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Building the text through the JSON library escapes quotes and backslashes, so a test can pass
// odd paths and addresses and still send valid JSON.
std::string offerJson(const std::string& image, const std::string& click = kClick) {
  return nlohmann::json{{"image", image}, {"click", click}}.dump();
}

// Sends a body of kOverCap bytes in 64 KB pieces, with no Content-Length.
bool streamOverCap(std::size_t offset, httplib::DataSink& sink) {
  // Static, so the 64 KB block is built once and not again for each call of the provider.
  static const std::string piece(64 * 1024, 'x');
  // The server calls this again with the number of bytes sent so far. 48 pieces of 65,536 bytes
  // make exactly kOverCap, so the 49th call finds the offset at the limit and ends the body.
  if (offset >= kOverCap) {
    sink.done();
    return true;
  }
  // Gives false once the client has hung up, which ends the transfer early; that is what a client
  // giving up at its cap leads to.
  return sink.write(piece.data(), piece.size());
}

// Sends one byte every 500 ms for as long as the client listens (at most 20 s).
httplib::Server::Handler dripping(TestServer& server) {
  // The server is held by reference and is used while the body is being sent, so it must outlive
  // the answer.
  return [&server](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/json",
                                     [&server](std::size_t, httplib::DataSink& sink) {
                                       // 40 bytes at 500 ms each give the 20 s limit. Both loops
                                       // watch stopping(), so a test that ends early does not have
                                       // to sit out the rest.
                                       for (int drop = 0; drop < 40 && !server.stopping(); ++drop) {
                                         if (!sink.write(" ", 1)) return false;
                                         // Ten naps of 50 ms instead of one of 500 ms, so a
                                         // stopping server is noticed after about 50 ms.
                                         for (int t = 0; t < 10 && !server.stopping(); ++t) {
                                           std::this_thread::sleep_for(milliseconds(50));
                                         }
                                       }
                                       // Ends the answer without sink.done(), so the client never
                                       // sees a properly finished body.
                                       return false;
                                     });
  };
}

// A house-advert server whose answers each test can replace: routes a test registers come first
// and win over the good ones registered by serveGoodAdvert().
class AdFetcherTest : public ::testing::Test {
 protected:
  void serveGoodAdvert() { serveGoodAdvert(server_); }
  // Takes the server as a parameter because the table of bad answers uses a fresh server per case;
  // the counters and the picture still belong to the fixture.
  void serveGoodAdvert(TestServer& server) {
    server.http().Get("/v1/fullscreen",
                      [this](const httplib::Request& req, httplib::Response& res) {
                        ++offerHits_;
                        // Written on a server thread; the test reads these two strings after the
                        // result has arrived, when the offer has long been answered.
                        seenApp_ = req.get_param_value("app");
                        seenPlatform_ = req.get_param_value("platform");
                        res.set_content(offerJson("/v1/img/house.png"), "application/json");
                      });
    server.http().Get("/v1/img/house.png", [this](const httplib::Request&, httplib::Response& res) {
      ++imageHits_;
      res.set_content(png_, "image/png");
    });
  }

  // A failed ASSERT leaves only this helper, not the calling test. That is enough here: it keeps
  // the loop below from indexing a buffer of the wrong size.
  void expectTestPicture(const ads::AdResult& result) {
    ASSERT_EQ(result.width, 3);
    ASSERT_EQ(result.height, 2);
    ASSERT_EQ(result.rgba.size(), 3u * 2u * 4u);
    for (int y = 0; y < 2; ++y) {
      for (int x = 0; x < 3; ++x) {
        // Rows follow one another without padding, four bytes per pixel: pixel (2, 1) starts at (1
        // * 3 + 2) * 4 = 20 and ends with the last of the 24 bytes.
        const std::uint8_t* p = &result.rgba[static_cast<std::size_t>((y * 3 + x) * 4)];
        // Packs the first byte lowest, the order testPixel() is compared in. The fourth byte is
        // widened to unsigned before the shift by 24, since a value of 128 or more would otherwise
        // reach the sign bit of an int.
        std::uint32_t got = p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
        EXPECT_EQ(got, adtest::testPixel(x, y)) << "pixel " << x << "," << y;
      }
    }
  }

  TestServer server_;
  std::string png_ = adtest::makePng(3, 2);
  // Atomic because handlers count on the server's threads while the test thread reads or resets.
  std::atomic<int> offerHits_{0};
  std::atomic<int> imageHits_{0};
  std::string seenApp_;
  std::string seenPlatform_;
};

TEST_F(AdFetcherTest, LoadsAnAdvertWithItsImageAndClickAddress) {
  ASSERT_FALSE(png_.empty());
  serveGoodAdvert();
  ASSERT_TRUE(server_.start());

  ads::AdFetcher fetcher(server_.address(), adtest::quickLimits());
  testing::internal::CaptureStderr();
  std::uint64_t id = fetcher.request(kAdvertId, "Linux desktop");
  std::optional<ads::AdResult> result = adtest::waitForResult(fetcher);
  // A successful exchange must be silent, so the captured text is compared with nothing at all.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->requestId, id);
  ASSERT_EQ(result->outcome, AdOutcome::Loaded) << result->error;
  expectTestPicture(*result);
  EXPECT_EQ(result->clickUrl, kClick);
  EXPECT_EQ(seenApp_, kAdvertId);
  EXPECT_EQ(seenPlatform_, "Linux desktop");  // escaped on the way, intact on arrival
  EXPECT_TRUE(fetcher.poll().empty());        // handed over once
}

TEST_F(AdFetcherTest, NoContentMeansNoFill) {
  server_.http().Get("/v1/fullscreen",
                     [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
  serveGoodAdvert();
  ASSERT_TRUE(server_.start());

  ads::AdFetcher fetcher(server_.address(), adtest::quickLimits());
  testing::internal::CaptureStderr();
  fetcher.request(kAdvertId, "Android");
  std::optional<ads::AdResult> result = adtest::waitForResult(fetcher);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->outcome, AdOutcome::NoFill);
  EXPECT_TRUE(result->rgba.empty());
  // Shows that the exchange ended at the offer: the good image route was there, but nobody asked
  // for it.
  EXPECT_EQ(imageHits_, 0);
}

TEST_F(AdFetcherTest, FollowsRedirectsOnTheSameServer) {
  // One redirect in each step: the offer moves by a relative address, the image by an absolute
  // one. The exchange loads only if both are followed, as the house picture is reached at the very
  // end.
  server_.http().Get("/v1/fullscreen", [](const httplib::Request&, httplib::Response& res) {
    res.status = 302;
    res.set_header("Location", "/v1/fullscreen-moved?x=1");  // relative
  });
  server_.http().Get("/v1/fullscreen-moved", [](const httplib::Request&, httplib::Response& res) {
    res.set_content(offerJson("/v1/img/old.png"), "application/json");
  });
  server_.http().Get("/v1/img/old.png", [this](const httplib::Request&, httplib::Response& res) {
    // The address is read while answering, so after the server has started.
    res.set_redirect("http://" + server_.address() + "/v1/img/house.png", 307);  // absolute
  });
  serveGoodAdvert();
  ASSERT_TRUE(server_.start());

  ads::AdFetcher fetcher(server_.address(), adtest::quickLimits());
  fetcher.request(kAdvertId, "Android");
  std::optional<ads::AdResult> result = adtest::waitForResult(fetcher);
  ASSERT_TRUE(result.has_value());
  ASSERT_EQ(result->outcome, AdOutcome::Loaded) << result->error;
  expectTestPicture(*result);
}

// Each case spoils either the offer or the image through its own routes, and serveGoodAdvert()
// supplies the step left alone. The three helpers below turn a short answer function into such
// routes.
TEST_F(AdFetcherTest, EveryBadAnswerFailsWithOneLine) {
  using Routes = std::function<void(TestServer&, const std::string& png)>;
  // Replaces the offer with one of the given image path and click address.
  auto offering = [](std::function<std::string(TestServer&)> image, std::string click) -> Routes {
    // The image is a function of the server because some cases put the server's own address into
    // it. Both values are captured by copy, as the routes run long after offering() has returned.
    return [image, click](TestServer& server, const std::string&) {
      server.http().Get("/v1/fullscreen",
                        [&server, image, click](const httplib::Request&, httplib::Response& res) {
                          res.set_content(offerJson(image(server), click), "application/json");
                        });
    };
  };
  // Replaces the image with what the handler answers.
  auto imageAnswer =
      [](std::function<void(TestServer&, const std::string&, httplib::Response&)> answer)
      -> Routes {
    return [answer](TestServer& server, const std::string& png) {
      // The picture is held by reference: it is the fixture's png_, which lives longer than the
      // server of one case.
      server.http().Get("/v1/img/house.png",
                        [&server, &png, answer](const httplib::Request&, httplib::Response& res) {
                          answer(server, png, res);
                        });
    };
  };
  auto offerAnswer = [](std::function<void(TestServer&, httplib::Response&)> answer) -> Routes {
    return [answer](TestServer& server, const std::string&) {
      server.http().Get("/v1/fullscreen",
                        [&server, answer](const httplib::Request&, httplib::Response& res) {
                          answer(server, res);
                        });
    };
  };
  // A good image path, so that the click address is the only thing wrong with the offer.
  auto samePath = [](TestServer&) { return std::string("/v1/img/house.png"); };

  struct Case {
    const char* what;
    Routes routes;
    const char* reason;  // part of the line on standard error
    // Checked in one direction only: false demands that no image was asked for, true demands
    // nothing.
    bool getsToImage;    // whether the exchange goes on to ask for the image
  };
  const std::vector<Case> cases = {
      {"answer is not JSON", offerAnswer([](TestServer&, httplib::Response& res) {
         // Cut off after the key, so the text is not complete JSON although its content type says
         // it is.
         res.set_content("{\"image\": ", "application/json");
       }),
       "not JSON", false},
      {"image on another host",
       offering([](TestServer& s) { return "//" + s.address() + "/v1/img/house.png"; }, kClick),
       "not a plain path", false},
      {"image path with a scheme",
       offering([](TestServer& s) { return "http://" + s.address() + "/v1/img/house.png"; },
                kClick),
       "not a plain path", false},
      {"image path climbing out",
       offering([](TestServer&) { return "/v1/img/../../x.png"; }, kClick), "not a plain path",
       false},
      {"click address not https", offering(samePath, "javascript:alert(1)"), "click-through",
       false},
      {"click address over 2048 characters",
       offering(samePath, "https://example.com/" + std::string(2048, 'a')), "click-through", false},
      {"PNG claiming 20000 x 20000 in a tiny file",
       imageAnswer([](TestServer&, const std::string& png, httplib::Response& res) {
         // Unpacked at four bytes per pixel this would take 1.6 billion bytes. The expected reason
         // quotes the claimed size, so the refusal has to come from the size and not from a failed
         // decode.
         res.set_content(adtest::withClaimedSize(png, 20000, 20000), "image/png");
       }),
       "20000 x 20000 pixels", true},
      {"PNG one pixel over the side cap",
       imageAnswer([](TestServer&, const std::string& png, httplib::Response& res) {
         // 3 x 2049 is only 6,147 pixels, so a limit on the area alone would let it through; this
         // case needs the limit on each side.
         res.set_content(adtest::withClaimedSize(png, 3, 2049), "image/png");
       }),
       "3 x 2049 pixels", true},
      {"image is not a PNG",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         res.set_content("GIF89a\x01\x00\x01\x00\x00\x00\x00;", "image/png");
       }),
       "not a PNG", true},
      {"PNG cut off", imageAnswer([](TestServer&, const std::string& png, httplib::Response& res) {
         // The closing IEND chunk takes 12 bytes, so losing 20 also cuts 8 bytes from the chunk
         // before it.
         res.set_content(png.substr(0, png.size() - 20), "image/png");
       }),
       "damaged (cut off", true},
      {"PNG with a damaged byte",
       imageAnswer([](TestServer&, const std::string& png, httplib::Response& res) {
         std::string damaged = png;
         // Flips a single bit in the middle of a copy. The length stays the same, so the checksum
         // is what must give it away, not the check for a cut-off file.
         damaged[damaged.size() / 2] ^= 0x20;
         res.set_content(damaged, "image/png");
       }),
       "damaged (checksum wrong", true},
      // Whole chunks, right checksums, content the decoder refuses: the decoder's own
      // complaints must not reach standard error beside the one line.
      {"PNG whose image data does not inflate",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         // The header is a valid one, bit depth 8 with colour type 6 (RGBA), so only the image
         // data is at fault.
         res.set_content(adtest::handMadePng(3, 2, 8, 6, "not a zlib stream"), "image/png");
       }),
       "does not decode", true},
      {"PNG with too little image data",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         // Two rows of 3 RGBA pixels need 2 * (1 + 12) bytes; one row's worth is there.
         res.set_content(adtest::handMadePng(3, 2, 8, 6, adtest::storedZlib(std::string(13, '\0'))),
                         "image/png");
       }),
       "does not decode", true},
      {"PNG with an impossible header",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         // Bit depth 7 exists for no colour type.
         res.set_content(adtest::handMadePng(3, 2, 7, 6, adtest::storedZlib(std::string(26, '\0'))),
                         "image/png");
       }),
       "does not decode", true},
      {"answer over 2 MB without a length", offerAnswer([](TestServer&, httplib::Response& res) {
         // Without a length the client cannot refuse in advance; it has to count the bytes as they
         // arrive.
         res.set_content_provider("application/json", streamOverCap);
       }),
       "answer is larger than 2 MB", false},
      {"image over 2 MB in chunks",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         res.set_chunked_content_provider("image/png", streamOverCap);
       }),
       "image is larger than 2 MB", true},
      {"image declared over 2 MB",
       imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         // Here the whole body is handed over at once, so its length is declared in the header
         // before any of it is sent.
         res.set_content(std::string(kOverCap, 'x'), "image/png");
       }),
       "image is larger than 2 MB", true},
      {"redirect to another host", offerAnswer([](TestServer& s, httplib::Response& res) {
         // The same machine under another name is another host.
         res.set_redirect("http://localhost:" + std::to_string(s.port()) + "/v1/fullscreen");
       }),
       "refused a redirect", false},
      {"redirect to https",
       imageAnswer([](TestServer& s, const std::string&, httplib::Response& res) {
         // Host and port stay the same and only the scheme changes, which is enough for a refusal.
         res.set_redirect("https://" + s.address() + "/v1/img/house.png");
       }),
       "refused a redirect", true},
      {"endless redirects",
       offerAnswer([](TestServer&, httplib::Response& res) { res.set_redirect("/v1/fullscreen"); }),
       "more than 3 redirects", false},
      {"server error", offerAnswer([](TestServer&, httplib::Response& res) { res.status = 500; }),
       "answered 500", false},
      {"image missing", imageAnswer([](TestServer&, const std::string&, httplib::Response& res) {
         res.status = 404;
       }),
       "answered 404 for the image", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestServer server;  // a fresh one for every case
    // The counter belongs to the fixture and would otherwise carry image requests over from the
    // case before.
    imageHits_ = 0;
    c.routes(server, png_);
    serveGoodAdvert(server);
    ASSERT_TRUE(server.start());

    // Declared outside the block so that the result outlives the fetcher that gave it.
    std::optional<ads::AdResult> result;
    testing::internal::CaptureStderr();
    {
      // The fetcher is destroyed before the capture ends, so anything it printed while shutting
      // down would count against the one line allowed.
      ads::AdFetcher fetcher(server.address(), adtest::quickLimits());
      fetcher.request(kAdvertId, "Android");
      result = adtest::waitForResult(fetcher);
    }
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->outcome, AdOutcome::Failed);
    // A failed result must carry neither pixels nor a click address, even when the offer itself
    // was good and only the image failed.
    EXPECT_TRUE(result->rgba.empty());
    EXPECT_TRUE(result->clickUrl.empty());
    EXPECT_EQ(lineCount(said), 1) << said;
    EXPECT_NE(said.find(c.reason), std::string::npos) << said;
    EXPECT_NE(result->error.find(c.reason), std::string::npos) << result->error;
    if (!c.getsToImage) {
      EXPECT_EQ(imageHits_, 0);
    }
  }
}

TEST_F(AdFetcherTest, NoServerFailsWithOneLine) {
  adtest::RefusingPort nobody;
  ads::AdFetcher fetcher(nobody.address(), adtest::quickLimits());
  testing::internal::CaptureStderr();
  fetcher.request(kAdvertId, "Android");
  std::optional<ads::AdResult> result = adtest::waitForResult(fetcher);
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(result->outcome, AdOutcome::Failed);
  EXPECT_EQ(lineCount(said), 1) << said;
  EXPECT_NE(said.find("could not get the advert answer"), std::string::npos) << said;
}

TEST_F(AdFetcherTest, UnusableServerAddressFailsWithOneLine) {
  // Empty, without a port, and with a scheme in front: the fetcher wants a bare host and port, the
  // form that server_.address() gives.
  for (const char* address : {"", "127.0.0.1", "http://127.0.0.1:80"}) {
    ads::AdFetcher fetcher(address);
    testing::internal::CaptureStderr();
    fetcher.request(kAdvertId, "Android");
    // Polled at once, without waiting: an address that cannot be used must have its failure ready
    // as soon as request() returns.
    std::vector<ads::AdResult> results = fetcher.poll();
    std::string said = testing::internal::GetCapturedStderr();
    ASSERT_EQ(results.size(), 1u) << address;
    EXPECT_EQ(results[0].outcome, AdOutcome::Failed);
    EXPECT_EQ(lineCount(said), 1) << said;
  }
}

TEST_F(AdFetcherTest, HangingServerTimesOut) {
  // A byte arrives every 500 ms, so the connection never falls quiet for long; only a limit on the
  // whole exchange can end this one.
  server_.http().Get("/v1/fullscreen", dripping(server_));
  ASSERT_TRUE(server_.start());

  ads::AdFetcher fetcher(server_.address(), adtest::quickLimits());  // 1 s for the whole exchange
  testing::internal::CaptureStderr();
  fetcher.request(kAdvertId, "Android");
  // 3 s leaves ample room for the 1 s limit and is far below the 20 s the server could go on
  // dripping.
  std::optional<ads::AdResult> result = adtest::waitForResult(fetcher, milliseconds(3000));
  std::string said = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(result.has_value()) << "a server that drips must not hold the request";
  EXPECT_EQ(result->outcome, AdOutcome::Failed);
  EXPECT_EQ(lineCount(said), 1) << said;
  EXPECT_NE(said.find("timed out"), std::string::npos) << said;
}

TEST_F(AdFetcherTest, SlowExchangeDoesNotHoldBackAnother) {
  server_.http().Get("/v1/fullscreen", [this](const httplib::Request& req, httplib::Response& res) {
    // The platform picks the answer, so one server can hold up the first request and serve the
    // second normally.
    if (req.get_param_value("platform") == "slow")
      dripping(server_)(req, res);
    else
      res.set_content(offerJson("/v1/img/house.png"), "application/json");
  });
  serveGoodAdvert();
  ASSERT_TRUE(server_.start());

  ads::AdFetcher fetcher(server_.address(), adtest::quickLimits());
  testing::internal::CaptureStderr();
  // The slow request goes first on purpose: if exchanges ran one after another, its failure would
  // be the first result and the id check below would fail.
  fetcher.request(kAdvertId, "slow");
  std::uint64_t quick = fetcher.request(kAdvertId, "Android");
  std::optional<ads::AdResult> first = adtest::waitForResult(fetcher);
  ASSERT_TRUE(first.has_value());
  EXPECT_EQ(first->requestId, quick);
  EXPECT_EQ(first->outcome, AdOutcome::Loaded) << first->error;
  std::optional<ads::AdResult> second = adtest::waitForResult(fetcher);
  // The text is thrown away, as the slow request's failure is expected to print its line; this
  // call also ends the capture.
  testing::internal::GetCapturedStderr();
  ASSERT_TRUE(second.has_value());
  EXPECT_EQ(second->outcome, AdOutcome::Failed);
}

TEST_F(AdFetcherTest, DestructionDoesNotWaitForTheTimeouts) {
  std::atomic<bool> asked{false};
  server_.http().Get("/v1/fullscreen",
                     [this, &asked](const httplib::Request& req, httplib::Response& res) {
                       // Set from a server thread, it tells the test that the request has really
                       // arrived and is now being held.
                       asked = true;
                       dripping(server_)(req, res);
                     });
  ASSERT_TRUE(server_.start());

  auto fetcher = std::make_unique<ads::AdFetcher>(server_.address());  // 3 s and 8 s
  fetcher->request(kAdvertId, "Android");
  // Waits up to about 2 s for the request to reach the server, so the fetcher is destroyed in the
  // middle of an exchange and not before it has begun.
  for (int i = 0; i < 2000 && !asked; ++i) std::this_thread::sleep_for(milliseconds(1));
  ASSERT_TRUE(asked);
  auto started = std::chrono::steady_clock::now();
  testing::internal::CaptureStderr();
  fetcher.reset();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // dropped, not failed
  // The bound lies below the shorter of the two default timeouts, 3 s, so a destructor that sat
  // out either of them would fail here.
  EXPECT_LT(std::chrono::steady_clock::now() - started, milliseconds(2000));
}

}  // namespace
