/*
 * Turns an HTTP request or an OSC message into a Remote::Request for the controller, or into a
 * reply that is known at once: an error, or an OSC button release that is ignored. routeHttp drops
 * the query, answers the list route itself, reads the processor address with parseTarget and
 * passes the remaining path segments to routeProcessor. routeProcessor checks the method, the JSON
 * content type, the allowed body keys and the fixed ranges. routeOsc does the same for
 * /q7/{ip}/... addresses with typed arguments, and shares numberIn, rectIn and parseSource with
 * the HTTP path, so both refuse a value with the same status and body. admit is the HTTP gate
 * before routing: it checks the Origin header, then the Host, then the bearer token.
 */
#include "remote/RemoteRouter.h"

#include "model/LayerRules.h"
#include "model/Levels.h"
#include "model/MData.h"

#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace Remote {

namespace {

// The reply goes back as it is; the request member stays default-built and is not used.
Routed immediate(const Reply &reply)
{
    Routed r;
    r.immediate = true;
    r.reply = reply;
    return r;
}

// immediate stays false, so the caller hands this request on to the controller.
Routed routed(const Request &request)
{
    Routed r;
    r.request = request;
    return r;
}

// A 400 whose body also carries "allowed": {min, max}, so a client can read the valid range
// without parsing the message.
Reply badValue(const QString &message, int lo, int hi)
{
    return Reply::error(BadRequest, QStringLiteral("bad_value"), message,
                        QJsonObject{{QStringLiteral("allowed"), QJsonObject{{QStringLiteral("min"), lo},
                                                                           {QStringLiteral("max"), hi}}}});
}

Reply badRequest(const QString &message)
{
    return Reply::error(BadRequest, QStringLiteral("bad_request"), message);
}

// A whole number in [lo, hi] from text; otherwise *reply names the range.
bool numberIn(const QString &what, const QString &text, int lo, int hi, int *v, Reply *reply)
{
    // toLongLong lets a value such as "99999999999" fail the range check instead of wrapping
    // through int. The slot text "20" against the range 0-19 gives "preset slot: '20' is outside
    // 0-19". Only the first 40 characters of the text are echoed.
    bool ok = false;
    const qlonglong n = text.toLongLong(&ok);
    if (!ok || n < lo || n > hi) {
        *reply = badValue(QStringLiteral("%1: '%2' is outside %3-%4").arg(what, text.left(40)).arg(lo).arg(hi), lo, hi);
        return false;
    }
    *v = int(n);
    return true;
}

// A whole number in [lo, hi] from a JSON value.
bool jsonNumberIn(const QString &what, const QJsonValue &value, int lo, int hi, int *v, Reply *reply)
{
    // Every JSON number is a double, so 3.0 is accepted as 3, while 2.5, a string or NaN gets the
    // "whole number" message. The message for an out-of-range number prints it without decimals.
    const double d = value.toDouble(std::nan(""));
    if (!value.isDouble() || !std::isfinite(d) || std::floor(d) != d) {
        *reply = badValue(QStringLiteral("%1: a whole number %2-%3 is expected").arg(what).arg(lo).arg(hi), lo, hi);
        return false;
    }
    if (d < lo || d > hi) {
        *reply = badValue(QStringLiteral("%1: %2 is outside %3-%4").arg(what).arg(d, 0, 'f', 0).arg(lo).arg(hi), lo, hi);
        return false;
    }
    *v = int(d);
    return true;
}

// The JSON object of a body, with only the keys allowed.
bool bodyObject(const std::string &body, const QStringList &allowed, QJsonObject *object, Reply *reply)
{
    // An empty body or broken JSON fails with the parser's message. A valid array or scalar fails
    // as "not a JSON object". Only the first key that is not allowed is reported, together with
    // the full list of allowed keys.
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) {
        *reply = badRequest(error.error != QJsonParseError::NoError
                                ? QStringLiteral("the body is not JSON: %1").arg(error.errorString())
                                : QStringLiteral("the body is not a JSON object"));
        return false;
    }
    *object = doc.object();
    for (auto it = object->constBegin(); it != object->constEnd(); ++it) {
        if (!allowed.contains(it.key())) {
            *reply = badRequest(QStringLiteral("unknown key \"%1\" (expected %2)")
                                    .arg(it.key().left(40), allowed.join(QStringLiteral(", "))));
            return false;
        }
    }
    return true;
}

// "3", "3:L", "3:R" (also "3:0", "3:1"), "6" and "7" for the tiles.
bool parseSource(const QString &text, LayerEdit *edit, Reply *reply)
{
    // Surrounding spaces are trimmed and the half is case-insensitive. " 3:r " gives input 3, half
    // 1; "3" gives half 0; "3:L:R" has three parts and fails; "" fails because toInt fails on it.
    const QStringList parts = text.trimmed().split(QLatin1Char(':'));
    bool ok = false;
    const int input = parts.value(0).toInt(&ok);
    int half = 0;
    bool good = ok && parts.size() <= 2 && input >= 0 && input < kInputCount + kTileCount;
    if (good && parts.size() == 2) {
        const QString h = parts.at(1).toUpper();
        if (h == QLatin1String("L") || h == QLatin1String("0"))
            half = 0;
        else if (h == QLatin1String("R") || h == QLatin1String("1"))
            half = 1;
        else
            good = false;
        // A half on a tile ("6:L") is refused, even though 6 alone is valid.
        good = good && input < kInputCount;  // a tile has no halves
    }
    if (!good) {
        *reply = Reply::error(BadRequest, QStringLiteral("bad_value"),
                              QStringLiteral("source: '%1' is not an input 0-5 (with :L or :R for a half) or a "
                                             "tile 6-7").arg(text.left(40)),
                              QJsonObject{{QStringLiteral("allowed"),
                                           QStringLiteral("0-5, 0:L-5:L, 0:R-5:R, 6, 7")}});
        return false;
    }
    edit->input = input;
    edit->half = half;
    return true;
}

// X, Y, W, H within the layer space.
bool rectIn(const qint64 r[4], QRect *rect, Reply *reply)
{
    // The four values stay in qint64. The || chain tests every bound before the sums, so X+W and
    // Y+H are only added once each value already lies within 0..space and cannot overflow. X =
    // space-10 with W = 20 passes each bound but fails X+W > space.
    constexpr qint64 space = LayerRules::kLayerSpace;
    auto within = [](qint64 v, qint64 lo) { return v >= lo && v <= space; };
    if (!within(r[0], 0) || !within(r[1], 0) || !within(r[2], 1) || !within(r[3], 1) || r[0] + r[2] > space
        || r[1] + r[3] > space) {
        *reply = Reply::error(BadRequest, QStringLiteral("bad_value"),
                              QStringLiteral("rect: %1,%2,%3,%4 is outside X,Y 0-%5 and W,H 1-%5 with X+W and Y+H up "
                                             "to %5").arg(r[0]).arg(r[1]).arg(r[2]).arg(r[3]).arg(space),
                              QJsonObject{{QStringLiteral("allowed"),
                                           QJsonObject{{QStringLiteral("min"), 0}, {QStringLiteral("max"), int(space)}}}});
        return false;
    }
    *rect = QRect(int(r[0]), int(r[1]), int(r[2]), int(r[3]));
    return true;
}

// toArray on a non-array gives an empty array, so ok also needs isArray and exactly four elements.
// The 1e12 bound keeps the conversion to qint64 defined before rectIn checks the real range. Any
// bad element gets one shared message.
bool jsonRect(const QJsonValue &value, QRect *rect, Reply *reply)
{
    const QJsonArray a = value.toArray();
    qint64 r[4] = {};
    bool ok = value.isArray() && a.size() == 4;
    for (int i = 0; ok && i < 4; ++i) {
        const double d = a.at(i).toDouble(std::nan(""));
        ok = a.at(i).isDouble() && std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 1e12;
        r[i] = ok ? qint64(d) : 0;
    }
    if (!ok) {
        *reply = badRequest(QStringLiteral("rect: [x, y, w, h] of four whole numbers is expected"));
        return false;
    }
    return rectIn(r, rect, reply);
}

// The path is echoed back cut to 200 characters.
Reply notFound(const QString &what)
{
    return Reply::error(NotFound, QStringLiteral("not_found"), QStringLiteral("no such route: %1").arg(what.left(200)));
}

// The processor routes after /processors/{ip}: the segments that follow.
Routed routeProcessor(const QString &method, Request request, const QStringList &rest, const std::string &body,
                      const std::string &contentType)
{
    // request is taken by value, so each route fills its own copy. The lambdas below write their
    // error into the shared reply, which the route then returns through immediate(reply).
    const bool get = method == QLatin1String("GET");
    const bool all = request.target == QLatin1String(kAllProcessors);
    Reply reply;
    // Its message names the path, which is the part of request.what after the method.
    auto needPost = [&]() -> bool {
        if (method == QLatin1String("POST"))
            return true;
        reply = Reply::error(MethodNotAllowed, QStringLiteral("method_not_allowed"),
                             QStringLiteral("%1 wants POST").arg(request.what.section(QLatin1Char(' '), 1)));
        return false;
    };
    // A body is JSON: a form or plain text would let any web page send it.
    auto jsonBody = [&](const QStringList &keys, QJsonObject *object) -> bool {
        // Parameters after ';' are dropped, and the type is compared trimmed and lower-cased.
        // "Application/JSON; charset=utf-8" passes, while "text/plain" gets 415 before the body is
        // read.
        const QString type = QString::fromStdString(contentType).section(QLatin1Char(';'), 0, 0).trimmed().toLower();
        if (type != QLatin1String("application/json")) {
            reply = Reply::error(UnsupportedMediaType, QStringLiteral("unsupported_media_type"),
                                 QStringLiteral("the body must be application/json"));
            return false;
        }
        return bodyObject(body, keys, object, &reply);
    };

    // Routes are matched by segment count and first segment. Each route checks the method before
    // the body, so a GET with a broken body still gets 405.
    const QString first = rest.value(0);
    if (rest.size() == 1 && first == QLatin1String("config")) {
        if (!get) {
            return immediate(Reply::error(MethodNotAllowed, QStringLiteral("method_not_allowed"),
                                          QStringLiteral("config wants GET")));
        }
        // "all" can reach every other route, but one configuration per reply is all config
        // returns.
        if (all)
            return immediate(badRequest(QStringLiteral("config is read from one processor at a time")));
        request.action = Action::Config;
        return routed(request);
    }
    if (rest.size() == 3 && first == QLatin1String("preset")
        && (rest.at(2) == QLatin1String("load") || rest.at(2) == QLatin1String("save"))) {
        if (!needPost())
            return immediate(reply);
        // The HTTP form carries the slot as a path segment. Its range is fixed here; whether the
        // slot is stored is checked later, against the model.
        if (!numberIn(QStringLiteral("preset slot"), rest.at(1), 0, kPresetSlots - 1, &request.value, &reply))
            return immediate(reply);
        request.action = rest.at(2) == QLatin1String("load") ? Action::PresetLoad : Action::PresetSave;
        return routed(request);
    }
    if (rest.size() == 1 && first == QLatin1String("take")) {
        if (!needPost())
            return immediate(reply);
        request.action = Action::Take;
        return routed(request);
    }
    // One object is shared by the body routes; only the route that matched fills it.
    QJsonObject o;
    if (rest.size() == 1 && first == QLatin1String("freeze")) {
        if (!needPost() || !jsonBody({QStringLiteral("on")}, &o))
            return immediate(reply);
        // Only a JSON boolean is accepted: 1 or "true" is refused.
        if (!o.value(QStringLiteral("on")).isBool())
            return immediate(badRequest(QStringLiteral("freeze: {\"on\": true} or {\"on\": false} is expected")));
        request.action = Action::Freeze;
        request.on = o.value(QStringLiteral("on")).toBool();
        return routed(request);
    }
    if (rest.size() == 1 && first == QLatin1String("brightness")) {
        if (!needPost() || !jsonBody({QStringLiteral("level")}, &o)
            || !jsonNumberIn(QStringLiteral("brightness"), o.value(QStringLiteral("level")), 0, kBrightLevelMax,
                             &request.value, &reply))
            return immediate(reply);
        request.action = Action::Brightness;
        return routed(request);
    }
    if (rest.size() == 1 && first == QLatin1String("test-pattern")) {
        if (!needPost() || !jsonBody({QStringLiteral("pattern")}, &o)
            || !jsonNumberIn(QStringLiteral("test pattern"), o.value(QStringLiteral("pattern")), 0, kTestPatternMax,
                             &request.value, &reply))
            return immediate(reply);
        request.action = Action::TestPattern;
        return routed(request);
    }
    if (rest.size() == 1 && first == QLatin1String("mode")) {
        if (!needPost() || !jsonBody({QStringLiteral("mode")}, &o))
            return immediate(reply);
        // toString gives an empty string for a missing or non-string value, so modeFromName
        // returns -1 and the reply lists the three names.
        request.value = modeFromName(o.value(QStringLiteral("mode")).toString());
        if (request.value < 0)
            return immediate(Reply::error(BadRequest, QStringLiteral("bad_value"),
                                          QStringLiteral("mode: mosaic, switching or backup is expected"),
                                          QJsonObject{{QStringLiteral("allowed"),
                                                       QJsonArray{QStringLiteral("mosaic"), QStringLiteral("switching"),
                                                                  QStringLiteral("backup")}}}));
        request.action = Action::Mode;
        return routed(request);
    }
    if (rest.size() == 2 && first == QLatin1String("layers")) {
        if (!needPost())
            return immediate(reply);
        // The layer number in the path is checked before the body, so a bad layer gets its range
        // error even when the body is wrong too.
        if (!numberIn(QStringLiteral("layer"), rest.at(1), 0, kMosaicLayers - 1, &request.layer, &reply)
            || !jsonBody({QStringLiteral("on"), QStringLiteral("rect"), QStringLiteral("source")}, &o))
            return immediate(reply);
        LayerEdit &e = request.edit;
        // Each key is optional; an absent key leaves its part of the layer unchanged (setOn and
        // setRect stay false, input stays -1).
        if (o.contains(QStringLiteral("on"))) {
            if (!o.value(QStringLiteral("on")).isBool())
                return immediate(badRequest(QStringLiteral("on: true or false is expected")));
            e.setOn = true;
            e.on = o.value(QStringLiteral("on")).toBool();
        }
        if (o.contains(QStringLiteral("rect"))) {
            if (!jsonRect(o.value(QStringLiteral("rect")), &e.rect, &reply))
                return immediate(reply);
            e.setRect = true;
        }
        if (o.contains(QStringLiteral("source"))) {
            const QJsonValue s = o.value(QStringLiteral("source"));
            // A JSON number is turned into text without decimals, so 3 and "3" are the same
            // source.
            const QString text = s.isDouble() ? QString::number(s.toDouble(), 'f', 0) : s.toString();
            // A value that is neither a string nor a number gets the generic message; a string or
            // number that parseSource refuses keeps parseSource's reply.
            if ((!s.isString() && !s.isDouble()) || !parseSource(text, &e, &reply))
                return immediate(s.isString() || s.isDouble() ? reply
                                                              : badRequest(QStringLiteral("source: a text such as \"3:L\" is expected")));
        }
        // An empty object {} changes nothing and gets 400 instead of going to the processor.
        if (!e.setOn && !e.setRect && e.input < 0)
            return immediate(badRequest(QStringLiteral("nothing to change: give on, rect or source")));
        request.action = Action::Layer;
        return routed(request);
    }
    // Any other segment shape, including an unknown word, gets 404 with the path.
    return immediate(notFound(request.what.section(QLatin1Char(' '), 1)));
}

} // namespace

// The extra keys go in first, so "error" and "message" replace any keys of the same name in extra.
Reply Reply::error(int status, const QString &code, const QString &message, const QJsonObject &extra)
{
    Reply r;
    r.status = status;
    QJsonObject body = extra;
    body.insert(QStringLiteral("error"), code);
    body.insert(QStringLiteral("message"), message);
    r.body = body;
    return r;
}

Reply Reply::ok(const QJsonObject &body)
{
    Reply r;
    r.status = Ok;
    r.body = body;
    return r;
}

// Any other value gives "unknown", which modeFromName does not read back.
QString modeName(int mode)
{
    switch (mode) {
    case MOSAIC_MODE: return QStringLiteral("mosaic");
    case SWITCHER_MODE: return QStringLiteral("switching");
    case BACKUP_MODE: return QStringLiteral("backup");
    default: return QStringLiteral("unknown");
    }
}

// Matching is case-sensitive. "switcher" is accepted as well as "switching", but modeName only
// ever writes "switching".
int modeFromName(const QString &name)
{
    if (name == QLatin1String("mosaic"))
        return MOSAIC_MODE;
    if (name == QLatin1String("switching") || name == QLatin1String("switcher"))
        return SWITCHER_MODE;
    if (name == QLatin1String("backup"))
        return BACKUP_MODE;
    return -1;
}

bool parseTarget(const QString &text, QString *canonical)
{
    if (text == QLatin1String(kAllProcessors)) {
        *canonical = text;
        return true;
    }
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    QStringList octets;
    for (const QString &p : parts) {
        bool ok = false;
        const int v = p.toInt(&ok);
        // !ok comes first, so p.at(0) is never reached for an empty part. The digit check refuses
        // "+1", which toInt would read as 1.
        if (!ok || p.isEmpty() || p.size() > 3 || v < 0 || v > 255 || !p.at(0).isDigit())
            return false;
        octets << QString::number(v);
    }
    *canonical = octets.join(QLatin1Char('.'));
    return true;
}

// Every byte up to the shorter length is XORed into differ, with no early exit, so the time taken
// does not depend on where the first mismatch lies. "abc" against "abd" leaves differ non-zero; a
// length mismatch sets it to 1.
bool sameSecret(const std::string &a, const std::string &b)
{
    // The length of a token is no secret; its bytes are.
    unsigned char differ = a.size() == b.size() ? 0 : 1;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        differ |= static_cast<unsigned char>(a[i] ^ b[i]);
    return differ == 0;
}

// The checks run in a fixed order: an Origin header gives 403, a foreign Host gives 403, and a
// missing or wrong token gives 401.
bool admit(const HttpRequest &request, const HttpPolicy &policy, Reply *reply)
{
    if (!request.origin.empty()) {
        *reply = Reply::error(Forbidden, QStringLiteral("forbidden"),
                              QStringLiteral("requests from web pages (with an Origin header) are not served"));
        return false;
    }
    // Host: an address literal (with its port), "localhost", or absent
    // (HTTP/1.0). A name of a web site that points here is refused.
    QString host = QString::fromStdString(request.host).trimmed().toLower();
    if (host.startsWith(QLatin1Char('['))) {
        host = host.mid(1, host.indexOf(QLatin1Char(']')) - 1);
    } else if (host.count(QLatin1Char(':')) == 1) {
        host = host.section(QLatin1Char(':'), 0, 0);
    }
    QHostAddress literal;
    // Names from policy.hostNames are compared lower-cased. An empty Host skips the check.
    bool ownName = host == QLatin1String("localhost");
    for (const std::string &name : policy.hostNames)
        ownName = ownName || host == QString::fromStdString(name).toLower();
    if (!host.isEmpty() && !ownName && !literal.setAddress(host)) {
        *reply = Reply::error(Forbidden, QStringLiteral("forbidden"),
                              QStringLiteral("Host must be an address or the name of this computer"));
        return false;
    }
    // With no token configured, every request passes this step. The "Bearer " prefix is
    // case-sensitive, and at least one character must follow it.
    if (!policy.token.empty()) {
        const std::string prefix = "Bearer ";
        const std::string &a = request.authorization;
        const bool bearer = a.size() > prefix.size() && a.compare(0, prefix.size(), prefix) == 0;
        if (!bearer || !sameSecret(a.substr(prefix.size()), policy.token)) {
            *reply = Reply::error(Unauthorized, QStringLiteral("unauthorized"),
                                  bearer ? QStringLiteral("the token is not the service's token")
                                         : QStringLiteral("this service wants \"Authorization: Bearer <token>\""));
            return false;
        }
    }
    return true;
}

// The query is dropped, and only a GET on exactly the events path matches.
bool isEventsRequest(const HttpRequest &request)
{
    const std::string path = request.target.substr(0, request.target.find('?'));
    return request.method == "GET" && path == kEventsPath;
}

// The query string plays no part in routing. request.what holds the method and up to 200
// characters of the path, for messages and the log.
Routed routeHttp(const HttpRequest &request)
{
    const QString method = QString::fromStdString(request.method);
    const QString path = QString::fromStdString(request.target.substr(0, request.target.find('?')));
    Request r;
    r.what = method + QLatin1Char(' ') + path.left(200);
    const QString prefix = QLatin1String(kApiPrefix) + QStringLiteral("/processors");
    // The list answers with or without a trailing slash, to GET only.
    if (path == prefix || path == prefix + QLatin1Char('/')) {
        if (method != QLatin1String("GET"))
            return immediate(Reply::error(MethodNotAllowed, QStringLiteral("method_not_allowed"),
                                          QStringLiteral("the list wants GET")));
        r.action = Action::ListProcessors;
        return routed(r);
    }
    // A plain request to the events path gets 400 with a hint to use a WebSocket upgrade, not 404.
    if (path == QLatin1String(kEventsPath))
        return immediate(Reply::error(BadRequest, QStringLiteral("bad_request"),
                                      QStringLiteral("the events are a WebSocket: ask with an Upgrade request")));
    if (!path.startsWith(prefix + QLatin1Char('/')))
        return immediate(notFound(r.what.section(QLatin1Char(' '), 1)));
    QStringList segments = path.mid(prefix.size() + 1).split(QLatin1Char('/'));
    if (segments.size() > 4)
        return immediate(notFound(r.what.section(QLatin1Char(' '), 1)));
    // A malformed address gets 404 "unknown_processor", the same status the controller gives to an
    // address it does not know.
    if (!parseTarget(segments.value(0), &r.target))
        return immediate(Reply::error(NotFound, QStringLiteral("unknown_processor"),
                                      QStringLiteral("'%1' is not a processor address (a.b.c.d or all)")
                                          .arg(segments.value(0).left(40))));
    segments.removeFirst();
    return routeProcessor(method, r, segments, request.body, request.contentType);
}

// Addresses look like "/q7/{ip}/freeze". Splitting gives "", "q7", the address and one to three
// further segments, so four to six parts. what adds the type tags for the log.
Routed routeOsc(const Osc::Message &message)
{
    const QString address = QString::fromLatin1(message.address);
    Request r;
    r.what = address.left(200) + QLatin1Char(' ') + QString::fromLatin1(message.typeTags());
    const QStringList s = address.split(QLatin1Char('/'));  // "", "q7", ip, ...
    if (s.size() < 4 || s.size() > 6 || !s.at(0).isEmpty() || s.at(1) != QLatin1String("q7"))
        return immediate(notFound(address));
    if (!parseTarget(s.at(2), &r.target))
        return immediate(Reply::error(NotFound, QStringLiteral("unknown_processor"),
                                      QStringLiteral("'%1' is not a processor address (a.b.c.d or all)").arg(s.at(2).left(40))));
    const QStringList rest = s.mid(3);
    const QVector<Osc::Argument> &args = message.arguments;
    Reply reply;
    // Only the number of arguments is compared here; their types are checked by intArg or by
    // comparing type with 's'.
    auto wantArgs = [&](const char *tags) -> bool {
        const int n = int(qstrlen(tags));
        if (args.size() == n)
            return true;
        reply = badRequest(QStringLiteral("%1 takes %2 argument(s) (%3)").arg(address).arg(n).arg(QLatin1String(tags)));
        return false;
    };
    // Once an argument converts to a whole number, it is range-checked in int64 before being
    // narrowed to int.
    auto intArg = [&](int k, const QString &what, int lo, int hi, int *v) -> bool {
        int64_t n = 0;
        if (!args.at(k).toInt(&n)) {
            reply = badValue(QStringLiteral("%1: a whole number %2-%3 is expected").arg(what).arg(lo).arg(hi), lo, hi);
            return false;
        }
        if (n < lo || n > hi) {
            reply = badValue(QStringLiteral("%1: %2 is outside %3-%4").arg(what).arg(n).arg(lo).arg(hi), lo, hi);
            return false;
        }
        *v = int(n);
        return true;
    };
    const QString first = rest.value(0);
    // Unlike HTTP, OSC carries the preset slot as an integer argument, not as a path segment.
    if (rest.size() == 2 && first == QLatin1String("preset")
        && (rest.at(1) == QLatin1String("load") || rest.at(1) == QLatin1String("save"))) {
        if (!wantArgs("i") || !intArg(0, QStringLiteral("preset slot"), 0, kPresetSlots - 1, &r.value))
            return immediate(reply);
        r.action = rest.at(1) == QLatin1String("load") ? Action::PresetLoad : Action::PresetSave;
        return routed(r);
    }
    if (rest.size() == 1 && first == QLatin1String("take")) {
        // A button sends its press (1) and its release (0): the press takes.
        int64_t press = 1;
        if (args.size() > 1 || (args.size() == 1 && !args.at(0).toInt(&press)))
            return immediate(badRequest(QStringLiteral("%1 takes no argument, or 1 for a button press").arg(address)));
        if (press == 0)
            return immediate(Reply::ok(QJsonObject{{QStringLiteral("ignored"), QStringLiteral("release")}}));
        r.action = Action::Take;
        return routed(r);
    }
    int v = 0;
    // Only 0 and 1 are accepted; 2 gets 400 instead of counting as on.
    if (rest.size() == 1 && first == QLatin1String("freeze")) {
        if (!wantArgs("i") || !intArg(0, QStringLiteral("freeze"), 0, 1, &v))
            return immediate(reply);
        r.action = Action::Freeze;
        r.on = v != 0;
        return routed(r);
    }
    if (rest.size() == 1 && first == QLatin1String("brightness")) {
        if (!wantArgs("i") || !intArg(0, QStringLiteral("brightness"), 0, kBrightLevelMax, &r.value))
            return immediate(reply);
        r.action = Action::Brightness;
        return routed(r);
    }
    if (rest.size() == 1 && first == QLatin1String("test-pattern")) {
        if (!wantArgs("i") || !intArg(0, QStringLiteral("test pattern"), 0, kTestPatternMax, &r.value))
            return immediate(reply);
        r.action = Action::TestPattern;
        return routed(r);
    }
    if (rest.size() == 1 && first == QLatin1String("mode")) {
        if (!wantArgs("s"))
            return immediate(reply);
        // An argument that is not a string, or not one of the mode names, gives -1 and the 400
        // below.
        r.value = args.at(0).type == 's' ? modeFromName(QString::fromLatin1(args.at(0).s)) : -1;
        if (r.value < 0)
            return immediate(badRequest(QStringLiteral("mode: mosaic, switching or backup is expected")));
        r.action = Action::Mode;
        return routed(r);
    }
    // Each OSC message sets one field of the layer ("/q7/{ip}/layer/2/on"), where HTTP can send
    // on, rect and source in one body.
    if (rest.size() == 3 && first == QLatin1String("layer")) {
        if (!numberIn(QStringLiteral("layer"), rest.at(1), 0, kMosaicLayers - 1, &r.layer, &reply))
            return immediate(reply);
        const QString what = rest.at(2);
        LayerEdit &e = r.edit;
        if (what == QLatin1String("on")) {
            if (!wantArgs("i") || !intArg(0, QStringLiteral("on"), 0, 1, &v))
                return immediate(reply);
            e.setOn = true;
            e.on = v != 0;
        } else if (what == QLatin1String("rect")) {
            if (!wantArgs("iiii"))
                return immediate(reply);
            qint64 q[4] = {};
            // Each argument is read as a whole number first; the bounds and the edge sums are left
            // to rectIn.
            for (int k = 0; k < 4; ++k) {
                int64_t n = 0;
                if (!args.at(k).toInt(&n))
                    return immediate(badRequest(QStringLiteral("rect: four whole numbers x, y, w, h are expected")));
                q[k] = n;
            }
            if (!rectIn(q, &e.rect, &reply))
                return immediate(reply);
            e.setRect = true;
        } else if (what == QLatin1String("source")) {
            if (!wantArgs("s"))
                return immediate(reply);
            // As in the HTTP route, a non-string argument gets the generic message, and a refused
            // string keeps parseSource's reply.
            if (args.at(0).type != 's' || !parseSource(QString::fromLatin1(args.at(0).s), &e, &reply))
                return immediate(args.at(0).type == 's' ? reply : badRequest(QStringLiteral("source: a text such as \"3:L\" is expected")));
        } else {
            // An unknown layer field gets 404, like an unknown route.
            return immediate(notFound(address));
        }
        r.action = Action::Layer;
        return routed(r);
    }
    // Every other address shape or word gets 404 with the address.
    return immediate(notFound(address));
}

} // namespace Remote
