// Lens flare elements: the quad, its picture coordinates and its tint.
#version 120
void main() {
  gl_Position = ftransform();
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_FrontColor = gl_Color;
}
