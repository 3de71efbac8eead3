#include "engine/safe_url.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// The rule both the advert reader and the URL opener use, with the form it gives back.
TEST(SafeUrl, HttpsWithAHostThatParses) {
  struct Case {
    std::string url;
    const char* normal;  // nullptr: refused
  };
  const std::vector<Case> cases = {
      {"https://play.google.com/store/apps/details?id=com.a.b",
       "https://play.google.com/store/apps/details?id=com.a.b"},
      {"https://example.org", "https://example.org/"},
      {"HTTPS://Example.COM", "https://Example.COM/"},
      {"hTtPs://example.com:8443/path#x", "https://example.com:8443/path#x"},
      {"https://[2001:db8::1]/x", "https://[2001:db8::1]/x"},
      {"https://192.0.2.7/", "https://192.0.2.7/"},
      {"https://a.b/" + std::string(kMaxUrlLength - 12, 'x'), ""},  // exactly at the cap
      {"", nullptr},
      {"http://example.com/", nullptr},  // not https
      {"javascript:alert(1)", nullptr},
      {"file:///etc/passwd", nullptr},
      {"https://", nullptr},  // no host
      {"https:///path", nullptr},
      {"https://:443/", nullptr},
      {"https//example.com", nullptr},
      {"HTTPS//example.org", nullptr},
      {"https://[:41]:8443/", nullptr},  // IPv6 hosts that do not parse
      {"https://[zz::1]/", nullptr},
      {"https://[1:2:3]/", nullptr},
      {"https://user@example.com/", nullptr},  // user information
      {"https://user:pw@example.com/", nullptr},
      {"https://:pw@example.com/", nullptr},
      {"https://exa mple.com/", nullptr},   // space
      {"https://example.com/\n", nullptr},  // control characters
      {"https://example.org/\x01", nullptr},
      {"https://example.org/\x7f", nullptr},
      {"https://example.com/\xc3\xa9", nullptr},  // not ASCII
      {"https://example.com:0/", nullptr},        // bad ports
      {"https://example.com:99999/", nullptr},
      {"https://example.com:8o/", nullptr},
      {"https://ex..ample.com/", nullptr},                   // an empty label
      {"https://example.com./x", "https://example.com./x"},  // a fully qualified name
      {"https://exa_mple.com/", nullptr},
      {"https://example.com/<script>", nullptr},
      {"https://95%315074/..5555~om.qox", nullptr},  // a host the parser reads anew each pass
      {"https://a.b/" + std::string(kMaxUrlLength - 11, 'x'), nullptr},  // one over the cap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url.substr(0, 60));
    std::optional<std::string> got = safeHttpsUrl(c.url);
    if (c.normal == nullptr) {
      EXPECT_FALSE(got.has_value()) << *got;
    } else {
      ASSERT_TRUE(got.has_value());
      EXPECT_EQ(*got, *c.normal ? std::string(c.normal) : c.url);
    }
  }
}

}  // namespace
}  // namespace engine
