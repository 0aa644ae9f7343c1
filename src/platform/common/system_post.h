// Between the background sends (background_posts.cpp) and the backend's HTTP client: one blocking POST.
#pragma once

#include <string>

#include "platform/http_post.h"

// Sends and waits for the answer, within the client's own timeouts (a send never waits for ever).
PostAnswer systemPost(const std::string& url, const std::string& body, const std::string& contentEncoding);
