// Pictures drawn through the object shaders: the same inputs as the 3D models.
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
