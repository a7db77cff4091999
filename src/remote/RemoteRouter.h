// The routes of the remote control: an HTTP request or an OSC message to a
// Request for the controller, or straight to an error reply. Pure functions
// without sockets or an event loop, so that the fuzz targets run them on
// any bytes.
//
// HTTP (all under /api/v1; {ip} is a processor's IPv4 address or "all"):
//   GET  /processors                       the processors, with on-line state
//   GET  /processors/{ip}/config           the whole configuration (nested JSON)
//   POST /processors/{ip}/preset/{slot}/load | save
//   POST /processors/{ip}/take
//   POST /processors/{ip}/freeze           {"on": true}
//   POST /processors/{ip}/brightness       {"level": 12}
//   POST /processors/{ip}/mode             {"mode": "mosaic" | "switching" | "backup"}
//   POST /processors/{ip}/layers/{n}       {"on": true, "rect": [x, y, w, h], "source": "3:L"}
//   POST /processors/{ip}/test-pattern     {"pattern": 5}
//   GET  /events                           WebSocket of events (the server upgrades it)
//
// OSC ({ip} as above):
//   /q7/{ip}/preset/load i   /q7/{ip}/preset/save i   /q7/{ip}/take
//   /q7/{ip}/freeze i        /q7/{ip}/brightness i    /q7/{ip}/mode s
//   /q7/{ip}/layer/{n}/on i  /q7/{ip}/layer/{n}/rect iiii
//   /q7/{ip}/layer/{n}/source s   /q7/{ip}/test-pattern i
#pragma once

#include "remote/OscCodec.h"
#include "remote/RemoteRequest.h"

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

namespace Remote {

// Bounds of what the HTTP server reads of one request.
constexpr int kMaxHeaderBytes = 8192;
constexpr int kMaxBodyBytes = 4096;

inline const char kApiPrefix[] = "/api/v1";
inline const char kEventsPath[] = "/api/v1/events";

// The parts of an HTTP request the service looks at.
struct HttpRequest {
    std::string method;
    std::string target;  // path and query as sent
    std::string host;
    std::string origin;
    std::string authorization;
    std::string contentType;
    std::string body;
    bool websocketUpgrade = false;
};

// Who may ask: the bearer token (empty: none needed), and the names a Host
// header may give besides address literals and "localhost" (so that a web
// page cannot reach the service by a name of its own that points here).
struct HttpPolicy {
    std::string token;
    // Names besides "localhost" a Host header may give: this computer's own
    // (its host name, and that name under ".local").
    std::vector<std::string> hostNames;
};

// The checks before any route: a browser page (an Origin header) is
// refused, Host must be an address or "localhost", and with a token the
// request must carry "Authorization: Bearer <token>". Returns true when the
// request may go on; otherwise *reply says why.
bool admit(const HttpRequest &request, const HttpPolicy &policy, Reply *reply);

// Whether the request asks for the events stream (GET /api/v1/events).
bool isEventsRequest(const HttpRequest &request);

// The route of an admitted request.
Routed routeHttp(const HttpRequest &request);

// The route of one OSC message.
Routed routeOsc(const Osc::Message &message);

// Whether an address is a processor address the routes accept: a dotted
// IPv4 address (canonical form in *canonical) or "all".
bool parseTarget(const QString &text, QString *canonical);

// Compares two byte strings in a time that does not depend on where they
// differ (for the token).
bool sameSecret(const std::string &a, const std::string &b);

} // namespace Remote
