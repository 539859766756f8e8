#pragma once

namespace engine {

// Skin-level settings that controllers read (created at launch; set up after login).
class SkinControllerDataSource {
 public:
  static SkinControllerDataSource& shared();
  void setup() { isSetUp_ = true; }
  bool isSetUp() const { return isSetUp_; }
  int chipSliderMode = 0;

 private:
  SkinControllerDataSource() = default;
  bool isSetUp_ = false;
};

}  // namespace engine
