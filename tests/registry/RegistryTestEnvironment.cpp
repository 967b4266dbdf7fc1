// Shuts the registry down when the program's tests are done: connectors the tests
// replaced are kept until then, and a leak check would count them.
#include "TressilTalkConnector.h"

#include <gtest/gtest.h>

namespace {

class RegistryTestEnvironment : public ::testing::Environment {
public:
    void TearDown() override { VlObjects::TressilTalkConnector::InitTerm::exit(); }
};

const ::testing::Environment* const gEnvironment = ::testing::AddGlobalTestEnvironment(new RegistryTestEnvironment);

}  // namespace
