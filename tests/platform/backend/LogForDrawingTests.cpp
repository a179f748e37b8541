// The drawing layer logs its warnings; these tests run it outside an engine, so the program gets one
// services table with a log for its whole run.
#include "support/TestServices.h"
#include <gtest/gtest.h>

namespace {
class DrawingServices : public ::testing::Environment {
public:
    void SetUp() override { services_ = std::make_unique<TestServices>(); }
    void TearDown() override { services_.reset(); }

private:
    std::unique_ptr<TestServices> services_;
};

const auto* const kRegistered = ::testing::AddGlobalTestEnvironment(new DrawingServices);
} // namespace
