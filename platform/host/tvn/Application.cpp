#include "tvn/Application.h"

namespace TVN {

Application& Application::Instance() {
  static Application* application = new Application;
  return *application;
}

Application::Application() : Commander("application") {}

}  // namespace TVN
