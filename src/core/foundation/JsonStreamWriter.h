#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <vector>

namespace quorvel {

// Writes JSON straight into bytes, in the form of JsonWriter, without building a document
// first: large lists of records are written several times faster this way. Callers emit object
// members in ascending key order themselves.
class JsonStreamWriter {
public:
    enum class Form { pretty, compact };
    // `expectedSize` reserves room for the output up front.
    explicit JsonStreamWriter(Form form, qsizetype expectedSize = 0);

    void beginArray();
    void endArray();
    void beginObject();
    void endObject();
    void key(QStringView name);

    void value(QStringView text);
    // A text given as bytes the caller has checked to be valid UTF-8.
    void utf8Value(QByteArrayView text);
    // The bytes `utf8Value` writes for the text, quotes included, without writing them.
    static qsizetype utf8ValueSize(QByteArrayView text);
    void value(bool flag);
    void value(double number);
    // Every 64-bit integer exactly, where a double would round those beyond 2^53.
    void integerValue(qint64 number);
    // A number literal written exactly as given; the caller has checked its JSON grammar. Keeps
    // integers that a double cannot hold.
    void numberLiteral(QLatin1StringView literal);
    void nullValue();

    const QByteArray& bytes() const { return m_out; }
    // Forgets the bytes written so far, keeping their room, for a caller that streams them out.
    void clearBytes() { m_out.resize(0); }

    static void appendEscaped(QByteArray& out, QStringView text);

private:
    void beforeValue();
    void begin(char bracket);
    void end(char bracket);

    struct Level {
        int count = 0;
    };
    bool m_pretty;
    bool m_afterKey = false;
    std::vector<Level> m_levels;
    QByteArray m_out;
};

} // namespace quorvel
