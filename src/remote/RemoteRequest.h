// What a remote-control request asks for, once its route and values have
// been read (HTTP or OSC alike), and the reply the service gives.
//
// The routers check what can be checked without the processor: the shape
// of the request and the fixed ranges (preset slots, brightness levels,
// layer numbers, the layer space, test patterns, working-mode names). What
// depends on the processor's configuration (whether a preset slot holds a
// preset, how many layers its working mode has, the tile and resource rules)
// is checked by the controller, which has the model.
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QRect>
#include <QString>

namespace Remote {

// Status of a reply, as HTTP says it; OSC replies say the same as text.
enum Status {
    Ok = 200,
    BadRequest = 400,      // a value outside its range, a malformed body
    Unauthorized = 401,    // no or a wrong bearer token
    Forbidden = 403,       // a browser page's request (Origin), a foreign Host
    NotFound = 404,        // an unknown route or an unknown processor
    MethodNotAllowed = 405,
    Conflict = 409,        // refused by the processor's rules as it is now
    PayloadTooLarge = 413,
    UnsupportedMediaType = 415,
    HeadersTooLarge = 431,
    BadGateway = 502,      // the processor did not take the command
    Unavailable = 503,     // the processor is off line, or the service is busy
    GatewayTimeout = 504,  // no acknowledgement in time
};

enum class Action {
    ListProcessors,
    Config,
    PresetLoad,
    PresetSave,
    Take,
    Freeze,
    Brightness,
    Mode,
    Layer,
    TestPattern,
};

// "all": every processor that is on line.
inline const char kAllProcessors[] = "all";

struct LayerEdit {
    bool setOn = false;
    bool on = false;
    bool setRect = false;
    QRect rect;
    int input = -1;  // 0-5 inputs, 6-7 tiles; -1 unchanged
    int half = 0;    // 0 whole or left, 1 right half
};

struct Request {
    Action action = Action::ListProcessors;
    QString target;      // processor address, or kAllProcessors
    QString source;      // who asked: "http 127.0.0.1:50312", "osc 10.0.0.7:9000"
    QString what;        // the request as written, for the log ("POST /api/v1/...")
    int value = 0;       // preset slot, brightness level, working mode, test pattern
    bool on = false;     // freeze
    int layer = 0;
    LayerEdit edit;
};

struct Reply {
    int status = Ok;
    QJsonObject body;

    static Reply error(int status, const QString &code, const QString &message,
                       const QJsonObject &extra = QJsonObject());
    static Reply ok(const QJsonObject &body = QJsonObject());
    QString errorMessage() const { return body.value(QStringLiteral("message")).toString(); }
};

// Either a request for the controller, or a reply already known (an error,
// or nothing to do).
struct Routed {
    bool immediate = false;
    Request request;
    Reply reply;
};

// Name of a working mode ("mosaic", "switching", "backup") and back (-1).
QString modeName(int mode);
int modeFromName(const QString &name);

} // namespace Remote
