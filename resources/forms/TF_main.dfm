object F_main: TF_main
  Left = 0
  Top = 0
  Caption = 'Korvane'
  ClientHeight = 566
  ClientWidth = 792
  Color = clBackground
  Font.Charset = GB2312_CHARSET
  Font.Color = clWindowText
  Font.Height = -12
  Font.Name = '宋体'
  Font.Style = []
  Menu = MainMenu1
  OldCreateOrder = False
  ShowHint = True
  WindowState = wsMaximized
  OnActivate = FormActivate
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 12
  object Panel1: TPanel
    Left = 0
    Top = 0
    Width = 792
    Height = 54
    Align = alTop
    BevelOuter = bvNone
    TabOrder = 0
    object ToolBar1: TToolBar
      Left = 0
      Top = 0
      Width = 792
      Height = 54
      Align = alClient
      AutoSize = True
      ButtonHeight = 50
      ButtonWidth = 67
      EdgeBorders = [ebBottom]
      Flat = True
      Images = ImageList1
      ShowCaptions = True
      TabOrder = 0
      object ToolButton1: TToolButton
        Left = 0
        Top = 0
        Caption = '加工单输入'
        ImageIndex = 0
        OnClick = ToolButton1Click
      end
      object ToolButton2: TToolButton
        Left = 67
        Top = 0
        Caption = '到货查询'
        ImageIndex = 1
        OnClick = ToolButton2Click
      end
      object ToolButton7: TToolButton
        Left = 134
        Top = 0
        Caption = '在制品'
        ImageIndex = 2
        Visible = False
        OnClick = ToolButton7Click
      end
      object ToolButton3: TToolButton
        Left = 134
        Top = 0
        Style = tbsDivider
      end
      object ToolButton4: TToolButton
        Left = 142
        Top = 0
        Caption = '操作员设置'
        ImageIndex = 3
        OnClick = ToolButton4Click
      end
      object ToolButton5: TToolButton
        Left = 209
        Top = 0
        Style = tbsSeparator
      end
      object ToolButton8: TToolButton
        Left = 217
        Top = 0
        Caption = '数据备份'
        ImageIndex = 4
        OnClick = ToolButton8Click
      end
      object ToolButton6: TToolButton
        Left = 284
        Top = 0
        Caption = '退出系统'
        ImageIndex = 5
        OnClick = ToolButton6Click
      end
    end
  end
  object Zembar1: TZembar
    Left = 0
    Top = 54
    Width = 110
    Height = 493
    Background.Color = clGray
    Background.Gradient.BeginColor = clBtnFace
    Background.AlphaBlend = 255
    BevelOuter = bvLowered
    BorderStyle = bsNone
    CommonStyle = True
    Border.Top = 5
    Border.Bottom = 5
    Border.Left = 5
    Border.Right = 5
    Border.Separator = 5
    Options = [boAcceptOLEDrop, boAutoScroll, boAutoChangeHeader, boFocusOnMouseEnter, boHeaderFrame, boInternalDrop]
    Settings.ButtonStyle = bsLarge
    Settings.ButtonView = bvNormal
    Settings.Height = 22
    Settings.LargeWidth = 60
    Settings.LargeHeight = 60
    Settings.SmallHeight = 20
    Settings.PicLabDistance = 8
    Headers = <
      item
        Caption = '基础数据'
        FirstButtonTop = 10
        Opened = True
        Options = [hoButtonDown]
        Images.Normal = ImageList1
        Buttons = <
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '基础设置'
            ImageIndex = 6
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers0Buttons0Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '员工设置'
            ImageIndex = 7
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers0Buttons1Click
          end>
      end
      item
        Caption = '外协系统'
        FirstButtonTop = 10
        Opened = True
        Options = [hoButtonDown]
        Images.Normal = ImageList1
        Buttons = <
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '加工单'
            ImageIndex = 0
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons0Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '选择查询'
            ImageIndex = 8
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons1Click
          end
          item
            AutoSize = True
            ButtonStyle = bsLarge
            Caption = '到货查询'
            ImageIndex = 1
            Options = [boAutoWidthLabel, boUnderlineFont]
            OnClick = Zembar1Headers1Buttons2Click
          end>
      end>
    AlignInfo = 'alLeft'
    ActiveIndex = 1
  end
  object Image1: TImage
    Left = 110
    Top = 54
    Width = 682
    Height = 493
    Align = alClient
    Stretch = True
  end
  object StatusBar1: TStatusBar
    Left = 0
    Top = 547
    Width = 792
    Height = 19
    Panels = <
      item
        Width = 140
      end
      item
        Width = 60
      end
      item
        Width = 150
      end
      item
        Width = 50
      end>
  end
  object MainMenu1: TMainMenu
      object N3: TMenuItem
        Caption = '【基础数据&I】'
        object N2: TMenuItem
          Caption = '外协单位'
          OnClick = N2Click
        end
      end
      object N7: TMenuItem
        Caption = '【外协系统&R】'
        object N4: TMenuItem
          Caption = '新增加工单'
          OnClick = N4Click
        end
        object N5: TMenuItem
          Caption = '选择查询'
          OnClick = N5Click
        end
        object N6: TMenuItem
          Caption = '到货查询'
          OnClick = N6Click
        end
      end
      object N1: TMenuItem
        Caption = '〖退出系统&X〗'
        OnClick = N1Click
      end
  end
  object SaveDialog1: TSaveDialog
  end
  object ImageList1: TImageList
    Height = 32
    Width = 32
  end
end
