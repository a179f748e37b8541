#include "platform/input/InputQueue.h"
#include "platform/input/InputScript.h"

namespace platform {

std::vector<InputEvent> InputQueue::TakeFrame(int64_t frame) {
    std::vector<InputEvent> out;
    out.swap(pending_);
    if (journal_) {
        for (const InputEvent& e : out)
            if (e.type != InputEvent::Type::Resize) *journal_ << InputScript::FormatLine(frame, e) << '\n';
        if (!out.empty()) journal_->flush();
    }
    return out;
}

bool InputQueue::OpenJournal(const std::string& path, std::string* error) {
    auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
    if (!*f) {
        if (error) *error = path + ": cannot write the input journal";
        return false;
    }
    *f << "# input journal: replay with --script\n";
    journal_ = std::move(f);
    return true;
}

void InputQueue::CloseJournal() {
    journal_.reset();
}

} // namespace platform
