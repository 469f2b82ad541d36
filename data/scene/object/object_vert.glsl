// 3D models: eye-space normal and colour for the fragment stage.
#version 120
varying vec3 vNormal;
varying vec4 vColour;
varying vec2 vTexCoord;
void main() {
  gl_Position = ftransform();
  vNormal = normalize(gl_NormalMatrix * gl_Normal);
  vColour = gl_Color;
  vTexCoord = gl_MultiTexCoord0.xy;
  gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
}
