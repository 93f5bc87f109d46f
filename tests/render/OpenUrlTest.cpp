/*
 * Feeds Window::OpenURL a file and a script address, a path, an empty string and a bare scheme,
 * expecting each to be refused and the first refusal logged.
 */
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/render/Window.h"

TEST(OpenUrlTest, OnlyWebAddressesAreHandedToTheSystem) {
    Debug::StartCapture();
    const char* refused[] = {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", "", "HTTPS:"};
    for (const char* url : refused)
        EXPECT_FALSE(Window::OpenURL(url)) << url;
    EXPECT_TRUE(
        Debug::Logged("not opening \"file:///etc/passwd\": only http and https addresses are opened"));
    Debug::StopCapture();
    Debug::ClearCapture();
}
