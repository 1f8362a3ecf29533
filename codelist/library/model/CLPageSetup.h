#pragma once
// CCLPageSetup: how code lists and grids are printed — the unit (1 inch, anything else
// centimetre), four margins in that unit, a header and a footer text (code page 936) and
// five switches of the print view. Owned by the object manager; fixed defaults, never stored.

#include <string>

class CCLPageSetup {
 public:
  enum Unit { Inch = 1, Centimetre = 2 };

  virtual ~CCLPageSetup() = default;

  virtual int GetUnit() const { return unit_; }
  virtual void SetUnit(int unit) { unit_ = unit; }
  virtual double& GetLeftMargin() { return left_; }
  virtual double& GetRightMargin() { return right_; }
  virtual double& GetTopMargin() { return top_; }
  virtual double& GetBottomMargin() { return bottom_; }
  virtual void SetLeftMargin(double value) { left_ = value; }
  virtual void SetRightMargin(double value) { right_ = value; }
  virtual void SetTopMargin(double value) { top_ = value; }
  virtual void SetBottomMargin(double value) { bottom_ = value; }
  virtual std::string& GetHeader() { return header_; }
  virtual std::string& GetFooter() { return footer_; }
  virtual void SetHeader(const std::string& text) { header_ = text; }
  virtual void SetFooter(const std::string& text) { footer_ = text; }
  virtual int IsAboutCodeOn() const { return aboutCode_; }
  virtual int IsAttributeOn() const { return attribute_; }
  virtual int IsAttributeValueOn() const { return attributeValue_; }
  virtual int IsLineOn() const { return line_; }
  virtual int IsIconOn() const { return icon_; }
  virtual void SetAboutCodeOn(int on) { aboutCode_ = on; }
  virtual void SetAttributeOn(int on) { attribute_ = on; }
  virtual void SetAttributeValueOn(int on) { attributeValue_ = on; }
  virtual void SetLineOn(int on) { line_ = on; }
  virtual void SetIconOn(int on) { icon_ = on; }

 private:
  int unit_ = Inch;
  double left_ = 1.0;
  double right_ = 1.0;
  double top_ = 1.0;
  double bottom_ = 1.0;
  std::string header_;
  std::string footer_;
  int aboutCode_ = 1;
  int attribute_ = 1;
  int attributeValue_ = 1;
  int line_ = 1;
  int icon_ = 1;
};
