// Particles: the tile of the particle sheet tinted by the particle colour.
#version 120
uniform sampler2D diffuseTex;
void main() {
  vec4 texel = texture2D(diffuseTex, gl_TexCoord[0].xy);
  gl_FragColor = texel * clamp(gl_Color, 0.0, 1.0);
}
