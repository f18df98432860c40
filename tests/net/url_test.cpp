// URL splitting.
#include <gtest/gtest.h>

#include "framework/net/url.h"

namespace {

TEST(Url, SplitsIntoItsParts) {
    struct Case {
        const char* url;
        const char* scheme;
        const char* user;
        const char* password;
        const char* domain;
        int port;
        const char* path;
        const char* query;
        const char* fragment;
        const char* fullPath;
    };
    const Case cases[] = {
        {"http://h/p.php?a=1", "http", "", "", "h", 80, "/p.php", "a=1", "", "/p.php?a=1"},
        {"h:8080", "http", "", "", "h", 8080, "/", "", "", "/"},
        {"https://h:8443/x/y#top", "https", "", "", "h", 8443, "/x/y", "", "top", "/x/y#top"},
        {"ftp://joe:secret@files.example:21/pub", "ftp", "joe", "secret", "files.example", 21, "/pub", "", "", "/pub"},
        {"http://anon@h/", "http", "anon", "", "h", 80, "/", "", "", "/"},
        {"h?q=1#f", "http", "", "", "h", 80, "/", "q=1", "f", "/?q=1#f"},
        // A "?" after the "#" belongs to the fragment.
        {"http://h/p#frag?x=1", "http", "", "", "h", 80, "/p", "", "frag?x=1", "/p#frag?x=1"},
        // A "://", "@", ":" or "/" after the end of the path part is not taken for structure.
        {"h?next=http://u:p@o:9/z", "http", "", "", "h", 80, "/", "next=http://u:p@o:9/z", "", "/?next=http://u:p@o:9/z"},
        // A ":" after the first "/" is part of the path.
        {"h/a:b", "http", "", "", "h", 80, "/a:b", "", "", "/a:b"},
        // The port is read loosely.
        {"h:abc/x", "http", "", "", "h", 0, "/x", "", "", "/x"},
        {"h:99999999999999999999/", "http", "", "", "h", 2147483647, "/", "", "", "/"},
        {"", "http", "", "", "", 80, "/", "", "", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Ref<c_Url> url = New<c_Url>()->m_new(String(c.url), String("http"), 80);
        EXPECT_EQ(url->m_url, String(c.url));
        EXPECT_EQ(url->m_scheme, String(c.scheme));
        EXPECT_EQ(url->m_username, String(c.user));
        EXPECT_EQ(url->m_password, String(c.password));
        EXPECT_EQ(url->p_Domain(), String(c.domain));
        EXPECT_EQ(url->p_Port(), c.port);
        EXPECT_EQ(url->m_path, String(c.path));
        EXPECT_EQ(url->m_query, String(c.query));
        EXPECT_EQ(url->m_fragment, String(c.fragment));
        EXPECT_EQ(url->p_FullPath(), String(c.fullPath));
    }
}

}  // namespace
