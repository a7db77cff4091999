// Any bytes as an HTTP request to the remote control: Beast's request
// parser with the server's header and body limits, then the gate (with and
// without a token) and the routes, as the server runs them.
#include "remote/RemoteRouter.h"

#include <boost/beast/core/error.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket/rfc6455.hpp>

#include <cstddef>
#include <cstdint>

namespace http = boost::beast::http;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    http::request_parser<http::string_body> parser;
    parser.header_limit(Remote::kMaxHeaderBytes);
    parser.body_limit(Remote::kMaxBodyBytes);
    parser.eager(true);
    boost::beast::error_code ec;
    size_t used = 0;
    while (used < size && !parser.is_done()) {
        const size_t n = parser.put(boost::asio::buffer(data + used, size - used), ec);
        if (ec == http::error::need_more) {
            ec = {};
            break;
        }
        if (ec || n == 0)
            break;
        used += n;
    }
    if (!ec && !parser.is_done())
        parser.put_eof(ec);
    if (ec || !parser.is_done())
        return 0;
    const http::request<http::string_body> &req = parser.get();
    Remote::HttpRequest r;
    r.method = std::string(req.method_string());
    r.target = std::string(req.target());
    r.host = std::string(req[http::field::host]);
    r.origin = std::string(req[http::field::origin]);
    r.authorization = std::string(req[http::field::authorization]);
    r.contentType = std::string(req[http::field::content_type]);
    r.body = req.body();
    r.websocketUpgrade = boost::beast::websocket::is_upgrade(req);
    for (const char *token : {"", "s3cr3t-s3cr3t-s3cr3t"}) {
        Remote::HttpPolicy policy;
        policy.token = token;
        Remote::Reply reply;
        if (Remote::admit(r, policy, &reply) && !Remote::isEventsRequest(r))
            Remote::routeHttp(r);
    }
    return 0;
}
