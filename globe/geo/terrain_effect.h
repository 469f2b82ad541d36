// Terrain effects (shader additions installed on the terrain engine) and the small
// key/value configuration tree they describe themselves with.
#pragma once

#include <osg/Referenced>

#include <optional>
#include <string>
#include <vector>

namespace geo {

class TerrainEngine;

// A configuration node: a key, an optional value and ordered children.
struct Config {
  std::string key;
  std::string value;
  std::vector<Config> children;

  Config() = default;
  explicit Config(std::string k, std::string v = {}) : key(std::move(k)), value(std::move(v)) {}
  // The first child with this key, nullptr when none.
  const Config* child(const std::string& k) const;
  void remove(const std::string& k);
  void add(const std::string& k, const std::string& v) { children.emplace_back(k, v); }
};

class TerrainEffect : public osg::Referenced {
 public:
  virtual void onInstall(TerrainEngine* engine) = 0;
  virtual void onUninstall(TerrainEngine* engine) = 0;
  virtual Config getConfig() const = 0;
};

}  // namespace geo
