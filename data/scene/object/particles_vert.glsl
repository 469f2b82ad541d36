// Particles: position, tile coordinates and the particle's colour and fade.
#version 120
void main() {
  gl_Position = ftransform();
  gl_TexCoord[0] = gl_MultiTexCoord0;
  gl_FrontColor = gl_Color;
  gl_ClipVertex = gl_ModelViewMatrix * gl_Vertex;
}
