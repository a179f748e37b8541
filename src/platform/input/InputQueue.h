#pragma once
#include "platform/input/InputEvent.h"
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// The one queue all input flows through (device, script, replay). Each frame takes what was pushed;
// with a journal open, every taken event is written out so the run can be replayed.
class InputQueue {
public:
    void Push(const InputEvent& e) { pending_.push_back(e); }
    // The events of this frame, in push order; journaled when a journal is open.
    std::vector<InputEvent> TakeFrame(int64_t frame);
    // Starts writing a journal; false (and *error) when the file cannot be written.
    bool OpenJournal(const std::string& path, std::string* error);
    void CloseJournal();

private:
    std::vector<InputEvent> pending_;
    std::unique_ptr<std::ofstream> journal_;
};

} // namespace platform
