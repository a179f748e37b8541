/*
 * Records a run as text that can be replayed. Open writes the header, WriteFrame appends a delta
 * line followed by that frame's events, and the destructor adds the end line. Frames are expected
 * in order from 0, because the parser refuses gaps.
 */
#include "platform/input/InputJournal.h"
#include "platform/core/FloatChars.h"
#include "platform/input/InputScript.h"
#include <charconv>

namespace platform {

std::unique_ptr<InputJournal> InputJournal::Open(const std::string& path, const JournalHeader& header,
                                                 std::string* error) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<InputJournal> j(new InputJournal());
    j->path_ = path;
    j->out_.open(path, std::ios::trunc);
    if (j->out_) {
        j->out_ << "# input journal: replays its run with --script\n"
                << "journal " << JournalHeader::kVersion << '\n'
                << "build " << header.build << '\n'
                << "seed " << header.seed << '\n'
                << "screen " << header.screenWidth << ' ' << header.screenHeight << '\n';
        if (!header.run.empty()) j->out_ << "run " << header.run << '\n';
        for (const std::string& line : header.store)
            j->out_ << "store " << line << '\n';
        // Flushing before the check below brings out write errors that buffering would hide.
        j->out_.flush();
    }
    if (!j->out_) {
        if (error) *error = path + ": cannot write the input journal";
        return nullptr;
    }
    return j;
}

InputJournal::~InputJournal() {
    // A stream that has failed gets no end line.
    if (out_) out_ << frames_ << " end\n" << std::flush;
}

bool InputJournal::WriteFrame(int64_t frame, double delta, const std::vector<InputEvent>& events) {
    // Frames count from 0, so after frame 9 the end line says 10.
    frames_ = frame + 1;
    out_ << FormatDelta(frame, delta) << '\n';
    for (const InputEvent& e : events)
        out_ << InputScript::FormatLine(frame, e) << '\n';
    out_.flush();
    return static_cast<bool>(out_);
}

std::string InputJournal::FormatDelta(int64_t frame, double delta) {
    char buf[64];
    // The shortest text that reads back as the same double.
    auto r = ToChars(buf, buf + sizeof buf, delta);
    // ToChars adds no terminator, so r.ptr marks where the text ends.
    return std::to_string(frame) + " delta " + std::string(buf, r.ptr);
}

} // namespace platform
