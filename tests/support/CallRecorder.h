#pragma once
#include <string>
#include <vector>

// Records named calls in order, so tests can assert on the engine's call order.
class CallRecorder {
public:
    void Add(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }
    // The calls that start with prefix, in order.
    std::vector<std::string> With(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& c : calls_)
            if (c.rfind(prefix, 0) == 0) out.push_back(c);
        return out;
    }

private:
    std::vector<std::string> calls_;
};
