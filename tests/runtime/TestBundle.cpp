// A loadable bundle for the run-time binding tests.
extern "C" __attribute__((visibility("default"))) int vnTestBundleAnswer()
{
    return TEST_BUNDLE_ANSWER;
}
