// Cloud shells: the picture's coordinates, and the world normal and position for lighting.
#version 120
uniform mat4 cameraToWorld;
varying vec2 cloudUv;
varying vec3 worldNormal;
varying vec3 worldPos;
void main() {
  vec4 view = gl_ModelViewMatrix * gl_Vertex;
  worldPos = (cameraToWorld * view).xyz;
  worldNormal = (cameraToWorld * vec4(gl_NormalMatrix * gl_Normal, 0.0)).xyz;
  cloudUv = gl_MultiTexCoord0.st;
  gl_Position = gl_ProjectionMatrix * view;
  gl_ClipVertex = view;
}
