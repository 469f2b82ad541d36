// The sky model: a scene-graph group that computes, for the observer record's place and time,
// where the Sun, the Moon and the planets stand, and carries the visual members built from
// those places (sun and moon lights, sky dome, ground plane, moon, planets, star field).
#pragma once

#include <osg/Group>
#include <osg/LightSource>
#include <osg/MatrixTransform>
#include <osg/Transform>

#include "globe/sky/ephemeris_data.h"
#include "globe/sky/ephemeris_engine.h"

namespace osgEphemeris {

class SkyDome;
class GroundPlane;
class Planets;
class MoonModel;
class StarField;

class EphemerisModel : public osg::Group {
 public:
  enum Members : unsigned {
    MemberSunLight = 0x01,
    MemberMoonLight = 0x02,
    MemberSkyDome = 0x04,
    MemberGroundPlane = 0x08,
    MemberMoon = 0x10,
    MemberPlanets = 0x20,
    MemberStarField = 0x40,
    DefaultMembers = 0x55
  };

  EphemerisModel();
  EphemerisModel(const EphemerisModel& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);
  META_Node(osgEphemerisModel, EphemerisModel)

  // Only a mask set before the first traversal takes effect.
  void setMemberMask(unsigned mask) { memberMask = mask & 0x7F; }
  unsigned getMemberMask() const { return memberMask; }
  void setFollowEye(bool on);
  // Copies the date and time into the record; used at the next update.
  void setCalendarTime(const CalendarTime& t);
  // Degrees, degrees, metres from the record; untouched without a record.
  void getObserverPosition(double& latitude, double& longitude, double& altitude) const;
  void traverse(osg::NodeVisitor& nv) override;

  // One update step: the engine, then the members (called by the update callback).
  void updateFromRecord();
  void updateSun();
  void updateMoon();
  bool membersBuilt() const { return built; }

  class UpdateCallback : public osg::NodeCallback {
   public:
    explicit UpdateCallback(EphemerisModel* m) : model(m) {}
    void operator()(osg::Node* node, osg::NodeVisitor* nv) override;
    EphemerisModel* model;
  };

  class MoveWithEyePointTransform : public osg::Transform {
   public:
    bool enabled = true;
    osg::Vec3f offset;
    bool computeLocalToWorldMatrix(osg::Matrix& matrix, osg::NodeVisitor* nv) const override;
    bool computeWorldToLocalMatrix(osg::Matrix& matrix, osg::NodeVisitor* nv) const override;

   protected:
    ~MoveWithEyePointTransform() override = default;
  };

  bool built = false;
  unsigned memberMask = DefaultMembers;
  double scale = 1.0;
  osg::Vec3f centre;
  int sunLightNum = 0, moonLightNum = 1;
  osg::ref_ptr<osg::LightSource> sunLightSource, moonLightSource;
  osg::ref_ptr<MoveWithEyePointTransform> moveWithEye;
  osg::ref_ptr<osg::MatrixTransform> skyTransform;
  osg::ref_ptr<SkyDome> skyDome;
  osg::ref_ptr<GroundPlane> groundPlane;
  osg::ref_ptr<osg::MatrixTransform> moonTransform;
  osg::ref_ptr<Planets> planets;
  osg::ref_ptr<MoonModel> moonModel;
  osg::ref_ptr<osg::MatrixTransform> starTransform;
  osg::ref_ptr<StarField> starField;
  osg::ref_ptr<osg::Group> memberGroup;
  osg::Vec3d sunPosition;
  EphemerisData* data = nullptr;
  osg::ref_ptr<EphemerisEngine> engine;

 protected:
  ~EphemerisModel() override;
  void buildMembers();
};

// The moon transform's matrix for an azimuth and altitude (radians).
osg::Matrixd moonMatrix(double azimuth, double altitude);
// Ambient and diffuse colour of the sun light at a sun altitude in degrees.
void sunLightColours(double altitudeDegrees, osg::Vec4& ambient, osg::Vec4& diffuse);

}  // namespace osgEphemeris
